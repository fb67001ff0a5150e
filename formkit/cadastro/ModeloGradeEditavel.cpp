/*
 * Turns a lines-block model into a grid whose edits go straight to the record behind the cell. The
 * columns are translated into the base's column table, and the constructor installs GravaCelula as
 * the Grava callback that the base's setData calls. Typing stays locked until the two-argument
 * DefineRecordset brings an updatable recordset. GravaCelula then checks the text, adds or finds
 * the record, and writes it through the recordset.
 */
#include "formkit/cadastro/ModeloGradeEditavel.h"

#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

namespace {

std::unique_ptr<cadastro::Linhas> TabelaDaGradeEditavel(const std::vector<ModeloGradeEditavel::Coluna>& colunas)
{
    auto def = std::make_unique<cadastro::Linhas>();
    // campo serves as both alias and field name, and a filled field name is what makes Editavel
    // accept typing.
    for (const ModeloGradeEditavel::Coluna& c : colunas)
        def->colunas.push_back({.alias = c.campo,
                                .legenda = c.titulo,
                                .campo = c.campo,
                                .formato = c.numero ? cadastro::FormatoLinha::Numero : cadastro::FormatoLinha::Texto,
                                .padrao = c.formato});
    def->pagina = 0; // every row at once: a new one is shown as soon as it is written
    return def;
}

} // namespace

ModeloGradeEditavel::ModeloGradeEditavel(std::vector<Coluna> colunas, bool linhaNova, QObject* parent)
    : ModeloGradeEditavel(TabelaDaGradeEditavel(colunas), std::move(colunas), linhaNova, parent)
{}

ModeloGradeEditavel::ModeloGradeEditavel(std::unique_ptr<cadastro::Linhas> def, std::vector<Coluna> colunas,
                                         bool linhaNova, QObject* parent)
    : ModeloBlocoLinhas(*def, parent), m_definicao(std::move(def)), m_colunas(std::move(colunas)), m_linhaNova(linhaNova)
{
    Grava = [this](int linha, int coluna, const QString& texto) { return GravaCelula(linha, coluna, texto); };
    SomenteLeitura = true;
}

void ModeloGradeEditavel::DefineRecordset(RecordsetPtr rs, DBFunc* db)
{
    m_db = db;
    SomenteLeitura = !rs || !rs->Atualizavel();
    // The views start again, the blank line with them (none first, so the rows are always reset).
    ModeloBlocoLinhas::DefineRecordset(nullptr);
    ModeloBlocoLinhas::DefineRecordset(std::move(rs));
}

// Hides the base method of the same name and looks in the recordset's fields instead of the column
// aliases, so a field without a column can be read too.
QVariant ModeloGradeEditavel::Valor(int linha, const QString& campo) const
{
    const RecordsetPtr rs = Dados();
    if (!rs || linha < 0 || linha >= LinhasGravadas())
        return QVariant();
    const int i = rs->IndiceCampo(campo);
    return i < 0 ? QVariant() : rs->Linhas().at(linha).value(i);
}

int ModeloGradeEditavel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !Dados())
        return 0;
    return LinhasGravadas() + (m_linhaNova && !SomenteLeitura ? 1 : 0);
}

bool ModeloGradeEditavel::canFetchMore(const QModelIndex&) const
{
    return false; // every row is shown
}

bool ModeloGradeEditavel::GravaCelula(int linha, int coluna, const QString& texto)
{
    // A local shared copy keeps the recordset alive if a callback replaces the grid's data during
    // the write.
    const RecordsetPtr rs = Dados();
    if (!rs)
        return false;
    const Coluna& c = m_colunas[size_t(coluna)];
    QVariant novo;
    if (c.numero && !texto.trimmed().isEmpty() && !RuntimeVB::IsNumeric(texto.trimmed())) {
        if (Aviso)
            Aviso(QStringLiteral("Informe um número em %1.").arg(c.titulo));
        return false;
    }
    // past the column's length or range: refused before anything is written
    if (m_db && !rs->Tabela().isEmpty() && !texto.trimmed().isEmpty()) {
        const QString recusa = m_db->RecusaValor(rs->Tabela(), c.campo, c.numero ? texto.trimmed() : texto, c.titulo);
        if (!recusa.isEmpty()) {
            if (Aviso)
                Aviso(recusa);
            return false;
        }
    }
    if (c.numero) {
        // Blank text leaves novo empty, which clears the field of a stored row.
        if (!texto.trimmed().isEmpty())
            novo = RuntimeVB::CDbl(texto.trimmed());
    } else if (!texto.isEmpty()) {
        novo = texto;
    }
    const bool nova = linha >= LinhasGravadas();
    // Nothing is stored for a blank line left blank.
    if (nova && RuntimeVB::IsNull(novo))
        return false;
    if (!nova && RuntimeVB::TextoDe(Valor(linha, c.campo)) == RuntimeVB::TextoDe(novo))
        return false;
    try {
        // Record positions start at 1 while grid rows start at 0, so row 0 is position 1.
        if (nova)
            rs->AddNew();
        else
            rs->SetAbsolutePosition(linha + 1);
        // For a new row this runs after AddNew, so the callback can fill its other fields; a
        // refusal has to cancel the pending row.
        if (AntesDeGravar && !AntesDeGravar(*rs)) {
            rs->CancelUpdate();
            return false;
        }
        rs->SetValue(c.campo, novo);
        rs->Update();
    } catch (...) {
        TrataErro(m_db->Contexto(), QStringLiteral("ModeloGradeEditavel.setData"), m_db);
        // The error may come before an edit has begun, so the cancel is made just when one is
        // still pending.
        if (rs->EditModeAtual() != Recordset::adEditNone)
            rs->CancelUpdate();
        return false;
    }
    // With three rows stored, typing in row 3 makes four, and the row announced is index 4, the
    // next blank line.
    if (nova) {
        // The row typed takes the blank line's place, and a new blank line follows it.
        beginInsertRows(QModelIndex(), LinhasGravadas(), LinhasGravadas());
        endInsertRows();
    }
    Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    return true;
}
