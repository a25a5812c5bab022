// A slow bulk read, made so by the test: the statement a search of every work
// order runs beside its query to read the lookups in bulk (the one that joins
// V_REMITOSFACTURADOS) is held on its own thread, before it runs, until the
// test lets it go. Meanwhile the rows written wait for their lookups, and the
// test can abort, sort or close the window at a moment it chooses. Only that
// statement on another thread than the application's is held. Another text
// holds another statement run aside (CuentaAparte: the count of a result
// made beside its reading); several can be held at once.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/support/Retencion.h"

#include <QThreadPool>

namespace prueba {

// The text of the counts made aside.
inline const char* const CuentaAparte = "SELECT COUNT(*)";

class LecturaRetenida {
public:
    explicit LecturaRetenida(QString texto = QStringLiteral("join V_REMITOSFACTURADOS")) : texto_(std::move(texto)) {
        anterior_ = lumbra::clsDatos::SetObservadorSentencias([this](const QString& sql) {
            if (anterior_) anterior_(sql);
            if (sql.contains(texto_, Qt::CaseInsensitive)) retencion_.Esperar();
        });
    }
    // Lets the read go, and waits for every read still running to end (the
    // test's database may be removed after it).
    ~LecturaRetenida() {
        Soltar();
        QThreadPool::globalInstance()->waitForDone();
        lumbra::clsDatos::SetObservadorSentencias(anterior_);
    }
    Q_DISABLE_COPY(LecturaRetenida)

    // The read has reached the statement and waits there.
    bool Retenida() { return retencion_.Retenida(); }
    void Soltar() { retencion_.Soltar(); }

private:
    Retencion retencion_;
    const QString texto_;
    lumbra::clsDatos::ObservadorSentencias anterior_;
};

}  // namespace prueba
