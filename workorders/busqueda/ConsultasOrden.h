// The lookups of one row of the work-order grid: the invoice of a work order
// (recorded on it, or found through its first delivery note), the invoice's
// date and amount, and the work order's last state with its colour.
//
// A search starts by asking the database once per row, with the statements
// the rows have always used. Once a search has read more rows than
// UmbralBloque (or at once, for a search of every work order), the rest of
// its answers come from the same tables read in bulk, once, into memory:
// every row shows what the single lookups would have shown, and a search of
// a hundred thousand work orders costs a few bulk reads instead of half a
// million statements. A search of every work order makes the bulk read on a
// connection of its own beside the query (LecturaAnticipada).
#pragma once

#include "library/datos/clsDatos.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lumbra {

// The text of a database value as the grid shows it: Null "", numbers with
// the regional decimal separator, dates in the general date form. A text in
// the ISO form that an engine hands back for a date column is a date.
QString TextoDato(const QVariant& valor);

class ConsultasOrden;

// The bulk read of the lookups on a connection of its own, in a thread of its
// own, started before the search opens its result: the database works on both
// at once. The search keeps answering row by row until the read is ready, and
// takes it then (Tomar). Destroying it stops the read; the statement's cancel
// (a round trip to a server), the end of the thread and the freeing of what
// it read happen away from the caller, so an aborted search does not wait
// for them (they are over before the application object goes).
class LecturaAnticipada {
public:
    // Starts the read on a new connection with the parameters of `datos`;
    // `tcEstados` as in ConsultasOrden::LeerEnBloque.
    LecturaAnticipada(const clsDatos& datos, const QString& tcEstados);
    ~LecturaAnticipada();
    Q_DISABLE_COPY(LecturaAnticipada)

    // The read has ended (well or not).
    bool Terminada() const;
    // Stops the read: nothing read is taken, and the statement it runs is
    // cancelled (the request is sent from another thread; this returns at
    // once). Safe from the search's thread at any time.
    void Cancelar();
    // When the read has ended well, hands its data to `destino` and answers
    // true (once); false while it runs, or when it failed (the search then
    // goes on row by row).
    bool Tomar(ConsultasOrden& destino);
    // What went wrong, when the read failed.
    QString Error() const;

    struct Impl;

private:
    std::shared_ptr<Impl> d;
};

// The key of a code as the database compares codes: blanks on either side
// and letter case ignored.
QString ClaveCodigo(const QString& codigo);

// Values kept by voucher id, filled once and then looked up. The usual id
// (twelve digits and a letter) is kept under a number in a sorted array,
// which spares a text and an allocation per entry; any other id under its
// compared form. When an id is added twice, the first value stays.
template <class T>
class MapaComprobantes {
public:
    void clear() {
        numeros_.clear();
        textos_.clear();
        ordenado_ = true;
    }
    void reserve(qsizetype n) { numeros_.reserve(size_t(n)); }
    void Agregar(const QString& id, const T& valor) {
        quint64 n;
        if (Numero(id, n)) {
            numeros_.emplace_back(n, valor);
            ordenado_ = false;
        } else {
            const QString clave = ClaveCodigo(id);
            if (!textos_.contains(clave)) textos_.insert(clave, valor);
        }
    }
    const T* Buscar(const QString& id) const {
        quint64 n;
        if (Numero(id, n)) {
            Ordenar();
            auto it = std::lower_bound(numeros_.begin(), numeros_.end(), n,
                                       [](const std::pair<quint64, T>& e, quint64 k) { return e.first < k; });
            return it != numeros_.end() && it->first == n ? &it->second : nullptr;
        }
        auto it = textos_.constFind(ClaveCodigo(id));
        return it == textos_.constEnd() ? nullptr : &*it;
    }
    T Valor(const QString& id) const {
        const T* v = Buscar(id);
        return v ? *v : T();
    }

private:
    void Ordenar() const {
        if (ordenado_) return;
        std::stable_sort(
            numeros_.begin(), numeros_.end(),
            [](const std::pair<quint64, T>& a, const std::pair<quint64, T>& b) { return a.first < b.first; });
        numeros_.erase(std::unique(numeros_.begin(), numeros_.end(),
                                   [](const std::pair<quint64, T>& a, const std::pair<quint64, T>& b) {
                                       return a.first == b.first;
                                   }),
                       numeros_.end());
        ordenado_ = true;
    }
    // Twelve digits and a letter (or another visible character below 128),
    // blanks around ignored, the letter compared in upper case.
    static bool Numero(const QString& id, quint64& n) {
        qsizetype i = 0, f = id.size();
        while (i < f && id[i] == QLatin1Char(' ')) ++i;
        while (f > i && id[f - 1] == QLatin1Char(' ')) --f;
        if (f - i != 13) return false;
        quint64 v = 0;
        for (qsizetype k = i; k < i + 12; ++k) {
            const char16_t c = id[k].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        char16_t l = id[i + 12].unicode();
        if (l >= 128 || l <= u' ') return false;
        if (l >= u'a' && l <= u'z') l = char16_t(l - 32);
        n = v * 128 + l;
        return true;
    }
    mutable std::vector<std::pair<quint64, T>> numeros_;
    mutable bool ordenado_ = true;
    QHash<QString, T> textos_;
};

// Frees `consultas` on a thread of the application's pool (the answers of
// a bulk read run to hundreds of thousands of texts).
void DesecharAparte(std::unique_ptr<ConsultasOrden> consultas);

class ConsultasOrden {
public:
    explicit ConsultasOrden(clsDatos& datos) : datos_(datos) {}

    // Number of rows after which a search reads the tables in bulk.
    static constexpr long UmbralBloque = 200;

    // Reads the tables in bulk; `tcEstados` is the voucher type whose states
    // are read (the type of the work orders being listed). Later lookups of
    // other types still ask the database. While it reads, `servir` is called
    // for every row read (the window's turn); when it answers false the read
    // stops, nothing read is used, and the result is false.
    bool LeerEnBloque(const QString& tcEstados, const std::function<bool()>& servir = {});
    bool EnBloque() const { return enBloque_; }

    // COMPROBANTE_ORIGEN of the billing row of the first delivery note issued
    // from the work order `idComprobante` (already trimmed); "" when there is
    // none.
    QString FacturaPorRemito(const QString& idComprobante);

    struct Factura {
        bool Hallada = false;  // the "FC" voucher exists
        QString Fecha;         // text of its date; "" when Null
        QString Importe;       // FmtMoneda(Importe_S_IVA, 2, no thousands)
    };
    Factura FacturaFC(const QString& numero);

    struct Estado {
        bool Hallado = false;  // a state change whose state is in V_TA_STATUS
        QString Texto;         // description, "-", date and time of the change
        QString Color;         // the state's colour number as text ("" when Null)
    };
    Estado UltEstado(const QString& tc, const QString& nro);

    // Statements run (for tests: how many lookups reached the database).
    long Consultas() const { return consultas_; }

    // Takes the data another object read in bulk (on another connection to
    // the same database); from then on the answers come from it.
    void Adoptar(ConsultasOrden&& otra);

private:
    RecordsetPtr Abrir(const QString& sql, int cursor = 0, int bloqueo = 1);
    void LeerEstados();

    static QString TextoFechaBloque(const QVariant& dia, const QVariant& hora);

    clsDatos& datos_;
    bool enBloque_ = false;
    bool estadosLeidos_ = false;
    long consultas_ = 0;
    QString tcBloque_;
    MapaComprobantes<Factura> facturas_;  // key: idcomprobante
    MapaComprobantes<QString> remitos_;   // key: the work order; value: the invoice of its first delivery note
    MapaComprobantes<Estado> ultimos_;    // key: idcomprobante (of tcBloque_): its answer
    MapaComprobantes<bool> sinHora_;      // vouchers with a change without time
    struct DefEstado {
        QString Descripcion;
        QString Color;
    };
    QHash<QString, DefEstado> estados_;  // key: codigoestado
};

}  // namespace lumbra
