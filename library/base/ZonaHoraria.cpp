/*
 * Points TZ at the zone file once, so date conversions stop rereading it.
 */
#include "library/base/ZonaHoraria.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace lumbra {

void FijarZonaHoraria() {
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime"))) return;
    qputenv("TZ", ":/etc/localtime");
}

}  // namespace lumbra
