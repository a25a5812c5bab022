/*
 * Lets callers reach a result's fields by name or position and walk or edit its rows, over three
 * kinds of recordset. RecordsetQt reads a QSqlQuery forward from its first row, RecordsetMemoria
 * holds rows in memory with an edit buffer, and RecordsetEditable writes that buffer's edits back
 * to a table. Campo only carries a recordset and an index and forwards each read and write to the
 * recordset's virtual methods. Name lookups go through Recordset::Indice, which remembers up to 64
 * found names. A RecordsetQt enters the shared registry when built and leaves it on Close or
 * destruction.
 */
#include "library/base/ErroresRuntime.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/Internos.h"

#include <QRegularExpression>
#include "library/datos/Lexico.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <cstring>

namespace lumbra {

// ---- Campo / Recordset ------------------------------------------------------
QString Campo::Name() const { return rs_->NombreCampo(indice_); }
QVariant Campo::Value() const { return rs_->ValorCampo(indice_); }
// A missing value, whether invalid or null, counts as null; reading past the last record throws
// from ValorCampo instead.
bool Campo::EsNulo() const {
    const QVariant v = rs_->ValorCampo(indice_);
    return !v.isValid() || v.isNull();
}
// A string gives its length in UTF-16 units and a byte array its byte count; other types get a
// fixed width by kind, e.g. a double falls to the default and gives 8.
int Campo::ActualSize() const {
    const QVariant v = rs_->ValorCampo(indice_);
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.metaType().id()) {
        case QMetaType::QString: return int(v.toString().size());
        case QMetaType::QByteArray: return int(v.toByteArray().size());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Float: return 4;
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort: return 2;
        default: return 8;
    }
}
int Campo::Type() const { return rs_->TipoCampo(indice_); }
void Campo::SetValue(const QVariant& v) { rs_->AsignarCampo(indice_, v); }

namespace {
// Marked noreturn, so the callers need no value after calling it.
[[noreturn]] void CampoInexistente(const QString& nombre) {
    LanzarErrorRuntime(redaccion::CampoPorNombre, nombre, QStringLiteral("Recordset.Fields"));
}
// Past this many remembered names, further names are found through IndiceCampo on every call.
constexpr size_t kRecordados = 64;
}  // namespace

// The cache is keyed by exact spelling, so "Name" and "NAME" take two entries; the shared-data
// pointer is compared first and the characters only when it differs. Entries made from char
// pointers are skipped, and only found names (index 0 or more) are remembered, so a missing name
// is searched every time.
int Recordset::Indice(const QString& nombre) {
    const qsizetype n = nombre.size();
    const QChar* p = nombre.constData();
    for (const NombreRecordado& r : recordados_) {
        if (r.puntero || r.nombre.size() != n) continue;
        if (r.nombre.constData() == p || std::memcmp(r.nombre.constData(), p, size_t(n) * sizeof(QChar)) == 0)
            return r.indice;
    }
    const int i = IndiceCampo(nombre);
    if (i >= 0 && recordados_.size() < kRecordados) recordados_.push_back({nombre, QByteArray(), nullptr, i});
    return i;
}

// Keyed on the pointer itself, with strcmp guarding against the same buffer now holding other
// text; a null name gives -1, which makes Fields throw with an empty name.
int Recordset::Indice(const char* nombre) {
    if (!nombre) return -1;
    for (const NombreRecordado& r : recordados_)
        if (r.puntero == nombre && std::strcmp(r.nombreC.constData(), nombre) == 0) return r.indice;
    const QString texto = QString::fromUtf8(nombre);
    const int i = IndiceCampo(texto);
    if (i >= 0 && recordados_.size() < kRecordados) recordados_.push_back({QString(), QByteArray(nombre), nombre, i});
    return i;
}

// Never returns a Campo with a negative index: an unknown name throws first.
Campo Recordset::Fields(const QString& nombre) {
    const int i = Indice(nombre);
    if (i < 0) CampoInexistente(nombre);
    return Campo(this, i);
}

Campo Recordset::Fields(const char* nombre) {
    const int i = Indice(nombre);
    if (i < 0) CampoInexistente(QString::fromUtf8(nombre));
    return Campo(this, i);
}

QString TextoCampo(Recordset& rs, const QString& campo) { return Utilidades().TextoCampo(rs.Fields(campo)); }
QString TextoCampo(Recordset& rs, const char* campo) { return Utilidades().TextoCampo(rs.Fields(campo)); }

// By default only a no-op on a recordset that is at its beginning; everywhere else moving back
// throws.
void Recordset::MoveFirst() {
    if (BOF()) return;
    LanzarErrorRuntime(ErrOperacionNoPermitida, QString(), QStringLiteral("Recordset.MoveFirst"));
}

namespace interno {

namespace {
[[noreturn]] void SinRegistroActual() {
    LanzarErrorRuntime(redaccion::RegistroActual, QString(), QStringLiteral("Recordset"));
}
[[noreturn]] void NoEditable() { LanzarErrorRuntime(ErrOperacionNoAdmitida, QString(), QStringLiteral("Recordset")); }
[[noreturn]] void FueraDeRango(int i) {
    LanzarErrorRuntime(redaccion::CampoPorPosicion, QString::number(i), QStringLiteral("Recordset.Fields"));
}

// Substrings are tested in order, so the longer names win: "BIGINT" gives 20 before "int" is
// tried, "integer" gives 3, "nchar(5)" starts with "nchar" and gives 129, while "varchar(20)" only
// contains "char" and gives 200. A null or unmatched declaration gives 12.
int TipoDeclarado(const char* decl) {
    if (!decl) return 12;
    const QByteArray t = QByteArray(decl).toLower();
    if (t.contains("bigint")) return 20;
    if (t.contains("smallint") || t.contains("tinyint")) return 2;
    if (t.contains("int")) return 3;
    if (t.contains("bit") || t.contains("bool")) return 11;
    if (t.contains("money") || t.contains("decimal") || t.contains("numeric")) return 6;
    if (t.contains("float") || t.contains("double") || t.contains("real")) return 5;
    if (t.contains("date") || t.contains("time")) return 135;
    if (t.contains("blob") || t.contains("binary") || t.contains("image")) return 205;
    if (t.startsWith("char") || t.startsWith("nchar")) return 129;
    if (t.contains("char") || t.contains("text")) return 200;
    return 12;
}
}  // namespace

// Maps a Qt value type to the same codes as TipoDeclarado; dates, times and date-times get
// separate codes, and any type not listed gives 12.
int TipoADO(const QMetaType& t) {
    switch (t.id()) {
        case QMetaType::Int:
        case QMetaType::UInt: return 3;
        case QMetaType::Short:
        case QMetaType::UShort: return 2;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return 20;
        case QMetaType::Double: return 5;
        case QMetaType::Float: return 4;
        case QMetaType::Bool: return 11;
        case QMetaType::QDateTime: return 135;
        case QMetaType::QDate: return 7;
        case QMetaType::QTime: return 134;
        case QMetaType::QByteArray: return 205;
        case QMetaType::QString: return 202;
        default: return 12;
    }
}

// ---- RecordsetQt ------------------------------------------------------------
RecordsetQt::RecordsetQt(QSqlQuery&& q, const Dialecto& dialecto, QString sqlEjecutado, QString nombreConexion,
                         std::shared_ptr<RegistroRecordsets> registro, const QString& sqlEscrito)
    : q_(std::move(q)),
      dialecto_(&dialecto),
      sql_(std::move(sqlEjecutado)),
      conexion_(std::move(nombreConexion)),
      registro_(std::move(registro)) {
    // The column layout is taken before the first row is read.
    const QSqlRecord rec = q_.record();
    const int n = rec.count();
    nombres_.reserve(n);
    tipos_.resize(n);
    fechas_.assign(n, 0);
    sinTipo_.assign(n, 0);
    // When the dialect supplies declared types, they decide each column's code; a column with no
    // declaration falls back to the driver's type and is marked in sinTipo_ so its values go
    // through the dialect on reading.
    const std::optional<QList<QByteArray>> declarados = dialecto.TiposDeclarados(q_);
    // PostgreSQL folds names to lower case; callers show field names (grid
    // headers), so give each the spelling the statement as written used for
    // it: the spelling of an alias ("AS Name", "AS [Name]", "AS \"Name\"")
    // first, as the engine that keeps the case names the column after it,
    // then that of any other word.
    QHash<QString, QString> grafias;
    // Example: "SELECT id AS Cliente FROM t" comes back named "cliente"; the alias pass maps
    // "cliente" to "Cliente", and it runs first so an alias beats any other word with the same
    // letters.
    if (dialecto.NombresEnMinusculas() && n > 0) {
        // The statement as written is preferred, since the executed text may differ from it.
        const QString& texto = sqlEscrito.isEmpty() ? sql_ : sqlEscrito;
        static const QRegularExpression alias(
            QStringLiteral("\\bAS\\s+(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = alias.globalMatch(texto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString w = m.captured(1);
            if (w.isEmpty()) w = m.captured(2);
            if (w.isEmpty()) w = m.captured(3);
            const QString minus = w.toLower();
            // The first spelling found for a lower-case name is kept.
            if (!grafias.contains(minus)) grafias.insert(minus, w);
        }
        static const QRegularExpression palabra(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        for (auto it = palabra.globalMatch(texto); it.hasNext();) {
            const QString w = it.next().captured(0);
            const QString minus = w.toLower();
            // All-lower-case words are not stored, since the engine's name already has that
            // spelling.
            if (w != minus && !grafias.contains(minus)) grafias.insert(minus, w);
        }
    }
    for (int i = 0; i < n; ++i) {
        // A name with no recorded spelling keeps the engine's own.
        const QString nombre = grafias.value(rec.fieldName(i), rec.fieldName(i));
        nombres_.push_back(nombre);
        // With duplicate names the exact lookup keeps the first column.
        if (!exacto_.contains(nombre)) exacto_.insert(nombre, i);
        if (declarados) {
            const QByteArray decl = declarados->value(i);
            tipos_[i] = !decl.isNull() ? TipoDeclarado(decl.constData()) : TipoADO(rec.field(i).metaType());
            fechas_[i] = tipos_[i] == 135;
            sinTipo_[i] = decl.isNull();
        } else {
            tipos_[i] = TipoADO(rec.field(i).metaType());
        }
    }
    // The first row is read at once so Eof is known; bof_ is never changed afterwards and thus
    // means the result was empty when opened.
    eof_ = !q_.next();
    bof_ = eof_;
    if (!eof_) leidos_ = 1;
    TomarFechasEnviadas();
    registro_->abiertos.insert(this);
}

RecordsetQt::~RecordsetQt() {
    if (registro_) registro_->abiertos.erase(this);
}

// When the end is reached, the count becomes the number of rows read if it was not yet known, so
// after a full pass over 3 rows RecordCount returns 3 with no extra statement.
void RecordsetQt::MoveNext() {
    if (eof_) SinRegistroActual();
    eof_ = !q_.next();
    if (!eof_)
        ++leidos_;
    else if (cuenta_ < 0)
        cuenta_ = leidos_;
}

// A forward-only query can only go back by running sql_ again, so its effects repeat; a scrollable
// one just moves to the first row. The dates' texts are taken again for the new result.
void RecordsetQt::MoveFirst() {
    if (!abierto_) SinRegistroActual();
    if (bof_ || (!eof_ && leidos_ == 1)) return;  // empty, or already on the first record
    if (q_.isForwardOnly()) {
        if (!q_.exec(sql_))
            throw ErrorLibreria{q_.lastError().nativeErrorCode().toLong(), q_.lastError().text(),
                                QStringLiteral("Recordset.MoveFirst")};
        TomarFechasEnviadas();
        eof_ = !q_.next();
    } else {
        eof_ = !q_.first();
    }
    leidos_ = eof_ ? 0 : 1;
}

// Tries, in order, the remembered count, the empty result, and the driver's size, and only then a
// COUNT statement on the connection named conexion_; every result but -1 is stored in cuenta_.
long RecordsetQt::RecordCount() {
    if (cuenta_ >= 0) return cuenta_;
    if (bof_) return cuenta_ = 0;
    if (q_.isActive() && q_.size() >= 0) return cuenta_ = long(q_.size());
    // Only a query is counted by a statement of its own: a procedure (or any
    // other statement) would do its work again to be counted. Its number of
    // records is not known before it is read.
    if (!sqltexto::EsConsulta(sql_)) return -1;
    // The connection is looked up without being opened, so a closed one throws.
    QSqlDatabase db = QSqlDatabase::database(conexion_, false);
    if (!db.isOpen())
        LanzarErrorRuntime(redaccion::ConteoSinConexion, QString(), QStringLiteral("Recordset.RecordCount"));
    return cuenta_ = ContarConsulta(db, sql_);
}

// Returns an empty function when RecordCount would need no statement; otherwise a function that
// copies only the SQL and counts on another clsDatos connection. It does not store its result in
// cuenta_.
std::function<long(clsDatos&)> RecordsetQt::ContadorAparte() {
    if (cuenta_ >= 0 || bof_ || (q_.isActive() && q_.size() >= 0) || !sqltexto::EsConsulta(sql_)) return {};
    return [sql = sql_](clsDatos& otra) {
        QSqlDatabase db = otra.BaseQt();
        if (!db.isOpen())
            LanzarErrorRuntime(redaccion::ConteoSinConexion, QString(), QStringLiteral("Recordset.RecordCount"));
        return ContarConsulta(db, sql, true);
    };
}

long ContarConsulta(QSqlDatabase db, const QString& sql, bool aparte) {
    QSqlQuery c(db);
    c.setForwardOnly(true);
    // Example: "SELECT a FROM t" becomes "SELECT COUNT(*) FROM (SELECT a FROM t) lumbra_cuenta".
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") lumbra_cuenta");
    if (aparte) Observar(cuenta);
    Trazar("RUN> ", cuenta, QString());
    if (c.exec(cuenta) && c.next()) return long(c.value(0).toLongLong());
    // a query that cannot stand as a subquery: run it again and count (not
    // aside, where the failure may be a cancel: the caller counts here then)
    if (!aparte) {
        Trazar("RUN> ", sql, QString());
        QSqlQuery r(db);
        r.setForwardOnly(true);
        if (r.exec(sql)) {
            long n = 0;
            while (r.next()) ++n;
            return n;
        }
    }
    // Reached when the count fails and, in the non-aside case, running the statement again fails
    // as well.
    LanzarErrorRuntime(redaccion::ConteoSinConexion, QString(), QStringLiteral("Recordset.RecordCount"));
}

// Tries the exact name first, then a case-insensitive scan, then strips one pair of brackets and
// searches again, so "[Nombre]" finds "Nombre".
int RecordsetQt::IndiceCampo(const QString& nombre) const {
    auto it = exacto_.constFind(nombre);
    if (it != exacto_.constEnd()) return it.value();
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    // a name given with brackets
    if (nombre.startsWith(u'[') && nombre.endsWith(u']')) return IndiceCampo(nombre.mid(1, nombre.size() - 2));
    return -1;
}

QString RecordsetQt::NombreCampo(int indice) const {
    if (indice < 0 || indice >= nombres_.size()) FueraDeRango(indice);
    return nombres_[indice];
}

// The column flags are padded to one per column so ValorCampoCrudo can index any valid column even
// when the dialect returns fewer or the recordset is closed.
void RecordsetQt::TomarFechasEnviadas() {
    // A closed recordset keeps no reader of the result it let go.
    enviadas_ = abierto_ ? dialecto_->TextosDeFechas(q_) : Dialecto::FechasEnviadas{};
    enviadas_.columnas.resize(size_t(nombres_.size()), 0);
}

// The index is checked before the cursor, so a bad index reports out-of-range even at the end.
void RecordsetQt::VerificarLectura(int indice) const {
    if (indice < 0 || indice >= nombres_.size()) FueraDeRango(indice);
    if (eof_ || !abierto_) SinRegistroActual();
}

// A null value comes back as an invalid QVariant, and dates and undeclared columns are converted
// by the dialect.
QVariant RecordsetQt::ValorCampo(int indice) const {
    VerificarLectura(indice);
    QVariant v = q_.value(indice);
    if (v.isNull()) return QVariant();
    // Only an engine that keeps dates as text declares such columns.
    if (fechas_[indice] || sinTipo_[indice]) return dialecto_->ValorLeido(v);
    return v;
}

QVariant RecordsetQt::ValorCampoCrudo(int indice) const {
    VerificarLectura(indice);
    // For a column whose text the engine sent, that text is looked up by the current row position;
    // a null text falls through to the driver's value.
    if (enviadas_.columnas[size_t(indice)]) {
        QString s = enviadas_.texto(q_.at(), indice);
        if (!s.isNull()) return s;
    }
    QVariant v = q_.value(indice);
    if (v.isNull()) return QVariant();
    if (!(fechas_[indice] || sinTipo_[indice]) || v.typeId() != QMetaType::QString) return v;
    // The forms the engine's own reading and a text reader take alike: a
    // day, a day with hours and minutes, a day with the seconds. Any other
    // form (fractions) is read by the engine.
    const qsizetype n = static_cast<const QString*>(v.constData())->size();
    // A string of length 10, 16 or 19 in such a column is returned as read; any other length goes
    // through the dialect's conversion.
    if (n == 10 || n == 16 || n == 19) return v;
    return dialecto_->ValorLeido(v);
}

int RecordsetQt::TipoCampo(int indice) const {
    if (indice < 0 || indice >= nombres_.size()) FueraDeRango(indice);
    return tipos_[indice];
}

// None of these recordsets can be edited, so all three always throw.
void RecordsetQt::AddNew() { NoEditable(); }
void RecordsetQt::AsignarCampo(int, const QVariant&) { NoEditable(); }
void RecordsetQt::Update() { NoEditable(); }

// Calling it again does nothing; eof_ set to true makes later reads throw, and the query is
// replaced so the result is released before the date texts are emptied and the registry entry
// removed.
void RecordsetQt::Close() {
    if (!abierto_) return;
    abierto_ = false;
    eof_ = true;
    q_.finish();
    q_ = QSqlQuery();
    TomarFechasEnviadas();
    if (registro_) registro_->abiertos.erase(this);
}

// ---- RecordsetMemoria -------------------------------------------------------
RecordsetMemoria::RecordsetMemoria(QStringList columnas, std::vector<QVector<QVariant>> filas, std::vector<int> tipos)
    : columnas_(std::move(columnas)), filas_(std::move(filas)), tipos_(std::move(tipos)) {
    // Names are indexed in lower case, so lookups ignore case; with duplicates the first column
    // wins.
    for (int i = 0; i < columnas_.size(); ++i) {
        const QString m = columnas_[i].toLower();
        if (!indice_.contains(m)) indice_.insert(m, i);
    }
    // Columns with no given type start at 12 and take the type of the first valid value in that
    // column; e.g. with three columns and one given type, columns 1 and 2 are inferred, and a
    // column with no valid value stays 12.
    if (tipos_.size() < size_t(columnas_.size())) {
        const size_t desde = tipos_.size();
        tipos_.resize(columnas_.size(), 12);
        for (size_t c = desde; c < tipos_.size(); ++c)
            for (const auto& f : filas_)
                if (int(c) < f.size() && f[int(c)].isValid()) {
                    tipos_[c] = TipoADO(f[int(c)].metaType());
                    break;
                }
    }
}

// A pending edit is written before moving, as in MoveNext.
void RecordsetMemoria::MoveFirst() {
    if (!abierto_) SinRegistroActual();
    if (editando_) Update();
    pos_ = 0;
}

void RecordsetMemoria::MoveNext() {
    if (Eof()) SinRegistroActual();
    if (editando_) Update();
    ++pos_;
}

int RecordsetMemoria::IndiceCampo(const QString& nombre) const {
    auto it = indice_.constFind(nombre.toLower());
    if (it != indice_.constEnd()) return it.value();
    if (nombre.startsWith(u'[') && nombre.endsWith(u']')) return IndiceCampo(nombre.mid(1, nombre.size() - 2));
    return -1;
}

void RecordsetMemoria::Verificar(int indice) const {
    if (indice < 0 || indice >= columnas_.size()) FueraDeRango(indice);
}

QString RecordsetMemoria::NombreCampo(int indice) const {
    Verificar(indice);
    return columnas_[indice];
}

QVariant RecordsetMemoria::ValorCampo(int indice) const {
    Verificar(indice);
    // While editing, reads come from the buffer, so a row added but not yet updated can be read.
    if (editando_) return buffer_[indice];
    if (Eof()) SinRegistroActual();
    return filas_[size_t(pos_)][indice];
}

int RecordsetMemoria::TipoCampo(int indice) const {
    Verificar(indice);
    return tipos_[size_t(indice)];
}

// Any edit in progress is written first; the new buffer holds one invalid value per column and no
// column marked as changed.
void RecordsetMemoria::AddNew() {
    if (!abierto_) NoEditable();
    if (editando_) Update();
    editando_ = true;
    nueva_ = true;
    buffer_ = QVector<QVariant>(columnas_.size());
    cambiados_.assign(columnas_.size(), 0);
}

void RecordsetMemoria::AsignarCampo(int indice, const QVariant& valor) {
    Verificar(indice);
    if (!abierto_) NoEditable();
    // The first assignment on an existing row copies that row into the buffer, so columns left
    // untouched keep their values.
    if (!editando_) {
        if (Eof()) SinRegistroActual();
        editando_ = true;
        nueva_ = false;
        buffer_ = filas_[size_t(pos_)];
        cambiados_.assign(columnas_.size(), 0);
    }
    // A null value is stored as an invalid QVariant and the column marked for writing.
    buffer_[indice] = valor.isNull() ? QVariant() : valor;
    cambiados_[size_t(indice)] = 1;
}

// Does nothing when not editing; if Grabar throws, the edit stays open and the stored rows are
// unchanged. A new row is appended and becomes current.
void RecordsetMemoria::Update() {
    if (!editando_) return;
    Grabar();
    if (nueva_) {
        filas_.push_back(buffer_);
        pos_ = long(filas_.size()) - 1;
    } else {
        filas_[size_t(pos_)] = buffer_;
    }
    editando_ = false;
    nueva_ = false;
}

// ---- RecordsetEditable ------------------------------------------------------
RecordsetEditable::RecordsetEditable(clsDatos& datos, QString tabla, QStringList columnas,
                                     std::vector<QVector<QVariant>> filas, std::vector<int> tipos, QStringList clave)
    : RecordsetMemoria(std::move(columnas), std::move(filas), std::move(tipos)),
      datos_(datos),
      tabla_(std::move(tabla)),
      clave_(std::move(clave)) {}

namespace {
// Brackets a name with each "]" doubled: "a]b" becomes "[a]]b]".
QString Corchete(QString n) {
    n.replace(u']', QLatin1String("]]"));
    return u'[' + n + u']';
}
}  // namespace

void RecordsetEditable::Grabar() {
    if (tabla_.isEmpty())
        LanzarErrorRuntime(redaccion::TablaNoActualizable, QString(), QStringLiteral("Recordset.Update"));
    const Motor motor = datos_.MotorActual();
    QVariantList valores;
    // Only the assigned columns are inserted; the dialect's statement returns the stored row, and
    // its values are copied into the buffer by name so generated values reach the stored row.
    if (nueva_) {
        QStringList cols, marcas;
        for (int i = 0; i < columnas_.size(); ++i) {
            if (!cambiados_[size_t(i)]) continue;
            cols << Corchete(columnas_[i]);
            marcas << QStringLiteral("?");
            valores << buffer_[i];
        }
        const QString sql =
            DialectoDe(motor).InsertarDevolviendoFila(Corchete(tabla_), cols.join(u','), marcas.join(u','));
        RecordsetPtr rs = datos_.AbrirRecordsetParametros(sql, valores);
        // the row as stored (identity and defaults included)
        if (!rs->Eof()) {
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const int j = IndiceCampo(rs->NombreCampo(i));
                if (j >= 0) buffer_[j] = rs->ValorCampo(i);
            }
        }
        return;
    }
    QStringList asignaciones;
    for (int i = 0; i < columnas_.size(); ++i) {
        if (!cambiados_[size_t(i)]) continue;
        asignaciones << Corchete(columnas_[i]) + QStringLiteral(" = ?");
        valores << buffer_[i];
    }
    // Nothing was assigned, so no statement is run.
    if (asignaciones.isEmpty()) return;
    const QVector<QVariant>& original = filas_[size_t(pos_)];
    QStringList condiciones;
    QStringList clave = clave_;
    // Each key column is compared with the value originally read; a null becomes IS NULL with no
    // parameter, and key names that are not columns are skipped.
    if (clave.isEmpty()) clave = columnas_;  // no key known: the row as it was read
    for (const QString& c : clave) {
        const int j = IndiceCampo(c);
        if (j < 0) continue;
        if (!original[j].isValid() || original[j].isNull()) {
            condiciones << Corchete(columnas_[j]) + QStringLiteral(" IS NULL");
        } else {
            condiciones << Corchete(columnas_[j]) + QStringLiteral(" = ?");
            valores << original[j];
        }
    }
    // Parameters follow the order of the marks: the SET values, then the WHERE values. Example:
    // key Id with Nombre changed gives "UPDATE [t] SET [Nombre] = ? WHERE [Id] = ?" with the new
    // name and the original id.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(Corchete(tabla_), asignaciones.join(u','), condiciones.join(QLatin1String(" AND ")));
    if (!datos_.EjecutarParametros(sql, valores)) {
        // The first error of the active connection is reported; with none, value(0) gives a
        // default-built ErrorDatos.
        const ErrorDatos e = datos_.ConexionActiva().Errors().value(0);
        throw ErrorLibreria{e.Numero, e.Descripcion, QStringLiteral("Recordset.Update")};
    }
}

}  // namespace interno
}  // namespace lumbra
