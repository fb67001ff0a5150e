#include "sheets/formulas/ClsFormula.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "sheets/formulas/CatalogoColunas.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"

namespace {

double NumeroFormula(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0.0 : RuntimeVB::CDbl(v);
}

void AvisaNomes(ContextoSistema& ctx, const QStringList& erros, const QString& fim = QString())
{
    if (erros.isEmpty())
        return;
    ctx.dialogos->Mensagem(erros.join(QStringLiteral("\r\n")) + fim, Dialogos::Icone::Critico, ctx.TituloPrograma);
}

// "x" separates the parts in either case; an empty text has no part, as the old Split gave.
QStringList Partes(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    return texto.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

} // namespace

ClsFormula::ClsFormula(ContextoSistema& ctx, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_script(std::make_unique<InterpretadorVB>(&ctx))
{}

ClsFormula::~ClsFormula() = default;

ClsFormulaCampo* ClsFormula::Campo(const QString& Nome)
{
    for (auto& c : m_campos)
        if (c->Nome.compare(Nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

ClsFormulaCampo* ClsFormula::CampoIndex(int indice)
{
    if (indice < 1 || indice > Count())
        return nullptr;
    return m_campos[static_cast<size_t>(indice - 1)].get();
}

void ClsFormula::Carrega(qint32 pCodigo, const QString& pCodigoFK, bool pIsFicha, qint32 pAuto, qint32 pNrFichaPosicao)
{
    m_codigo = pCodigo;
    m_codigoFK = pCodigoFK;
    m_isFicha = pIsFicha;
    m_auto = pAuto;
    m_nrFichaPosicao = pNrFichaPosicao;
    m_campos.clear();
    m_tabelaFK.clear();
    m_dsResultado.clear();
    m_descricao.clear();
    m_formula.clear();
    m_formulaGrid.clear();
    m_resultado.clear();
    m_formatoImportacao.clear();
    m_ftResultado.clear();
    m_osResultado.clear();
    m_campoPreco.clear();
    m_modoGrid = false;
    m_casasDecimais = 0;
    m_camposValidos = false;
    m_vlrUnit = 0;
    m_vlrCusto = 0;
    m_novo = true;
    try {
        DBFunc& db = m_ctx.BancoPrincipal();
        QString colunas = QStringLiteral("codigo, descricao, formula, tabelafk, modogrid, casasdecimais, "
                                         "formatoimportacao, ds_resultado, ft_resultado, os_resultado");
        for (int n = 1; n <= 7; ++n)
            colunas += QStringLiteral(", ds_par%1, def_par%1, ft_par%1, os_par%1").arg(n);
        auto res = db.ConsultaRecordset(QStringLiteral("SELECT ") + colunas
                                            + QStringLiteral(" FROM tb_formula WHERE codigo = ? LIMIT 1"),
                                        {pCodigo}, false);
        if (!res)
            throw res.Erro();
        Recordset& rs = *res.Valor();
        if (rs.Eof())
            return;
        const auto texto = [&](const QString& c) { return RuntimeVB::TextoDe(rs.Value(c)); };
        m_descricao = texto(QStringLiteral("descricao"));
        m_formula = texto(QStringLiteral("formula"));
        m_tabelaFK = texto(QStringLiteral("tabelafk")).toLower();
        if (m_tabelaFK.isEmpty())
            m_tabelaFK = QStringLiteral("cadpro");
        m_modoGrid = NumeroFormula(rs.Value(QStringLiteral("modogrid"))) != 0;
        m_casasDecimais = static_cast<int>(NumeroFormula(rs.Value(QStringLiteral("casasdecimais"))));
        m_formatoImportacao = texto(QStringLiteral("formatoimportacao"));
        m_dsResultado = texto(QStringLiteral("ds_resultado"));
        m_ftResultado = texto(QStringLiteral("ft_resultado"));
        m_osResultado = texto(QStringLiteral("os_resultado"));
        for (int n = 1; n <= 7; ++n) {
            auto c = std::make_unique<ClsFormulaCampo>();
            c->Nome = QStringLiteral("Ds_Par") + QString::number(n);
            c->Variavel = QStringLiteral("V") + QString::number(n);
            c->setDescricao(texto(QStringLiteral("ds_par%1").arg(n)));
            c->ValorPadrao = texto(QStringLiteral("def_par%1").arg(n));
            c->CampoFicha = texto(QStringLiteral("ft_par%1").arg(n));
            c->CampoOS = texto(QStringLiteral("os_par%1").arg(n));
            if (c->EmUso())
                m_campos.push_back(std::move(c));
        }
        if (!m_modoGrid)
            return;

        m_formulaGrid = m_formula;
        for (const auto& c : m_campos)
            m_formulaGrid.replace(c->Variavel, c->Descricao(), Qt::CaseInsensitive);

        auto linha = db.ConsultaRecordset(QStringLiteral("SELECT * FROM ")
                                              + (m_isFicha ? QStringLiteral("caditemorc") : QStringLiteral("cadositem"))
                                              + QStringLiteral(" WHERE auto = ?"),
                                          {m_auto}, false);
        if (!linha)
            throw linha.Erro();
        QStringList erros;
        m_novo = linha.Valor()->Eof();
        if (m_novo)
            LeOrigem(db, erros);
        else
            LeLinha(*linha.Valor(), erros);
        AvisaNomes(m_ctx, erros);
        ValidaCampos();
        Q_EMIT Change();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("ClsFormula.Carrega"));
    }
}

// A new line: constant defaults become values, defaults that name a source column make their
// parameter read-only and are read from the product's row with its price.
void ClsFormula::LeOrigem(DBFunc& db, QStringList& erros)
{
    QStringList lista;
    if (m_tabelaFK == QLatin1String("cadpro")) {
        m_campoPreco = RuntimeVB::TextoDe(
            LeParametroTez(m_ctx, QStringLiteral("CampoValorAgregado"), QStringLiteral("Avista")));
        lista << m_campoPreco;
    }
    const QString prefixo = m_tabelaFK + QLatin1Char('.');
    for (const auto& c : m_campos) {
        if (c->ValorPadrao.isEmpty())
            continue;
        if (!c->ValorPadrao.contains(prefixo, Qt::CaseInsensitive)) {
            if (ClsFormulaCampo::ValorValido(c->ValorPadrao))
                c->setValor(c->ValorPadrao);
        } else {
            c->SomenteLeitura = true;
            lista << c->ValorPadrao;
        }
    }
    if (lista.isEmpty())
        return;
    const CatalogoColunas tabela = CatalogoColunas::Le(db, m_tabelaFK);
    if (!tabela.Existe()) {
        erros << QStringLiteral("A fórmula %1 lê a tabela \"%2\", que não existe.").arg(m_codigo).arg(m_tabelaFK);
        return;
    }
    const QString chave = tabela.Coluna(QStringLiteral("Codigo"));
    if (chave.isEmpty()) {
        erros << CatalogoColunas::MensagemColuna(tabela.tabela, QStringLiteral("Codigo"), m_codigo);
        return;
    }
    // Each name as the catalogue spells it (empty when it is no column of the table).
    QStringList colunas;
    QString selecao;
    for (const QString& item : lista) {
        QString nome = item;
        nome.replace(prefixo, QString(), Qt::CaseInsensitive);
        const QString coluna = tabela.Coluna(nome);
        colunas << coluna;
        if (coluna.isEmpty()) {
            erros << CatalogoColunas::MensagemColuna(tabela.tabela, nome.trimmed(), m_codigo);
            continue;
        }
        if (!selecao.isEmpty())
            selecao += QStringLiteral(", ");
        selecao += CatalogoColunas::ColunaSql(coluna);
    }
    if (selecao.isEmpty())
        return;
    auto res = db.ConsultaRecordset(QStringLiteral("SELECT ") + selecao + QStringLiteral(" FROM ") + tabela.TabelaSql()
                                        + QStringLiteral(" WHERE ") + CatalogoColunas::ColunaSql(chave)
                                        + QStringLiteral(" = ? LIMIT 1"),
                                    {m_codigoFK}, false);
    if (!res)
        throw res.Erro();
    Recordset& rs = *res.Valor();
    if (rs.Eof())
        return;
    int i = 0;
    if (!m_campoPreco.isEmpty()) {
        if (!colunas.at(0).isEmpty())
            m_vlrCusto = NumeroFormula(rs.Value(colunas.at(0)));
        ++i;
    }
    for (const auto& c : m_campos) {
        if (!c->SomenteLeitura)
            continue;
        const QString coluna = colunas.value(i++);
        if (!coluna.isEmpty())
            c->setValor(RuntimeVB::TextoDe(rs.Value(coluna)));
    }
}

// A line that exists: its values, result and parameters from its own columns.
void ClsFormula::LeLinha(Recordset& rs, QStringList& erros)
{
    const QString tabela = m_isFicha ? QStringLiteral("CadItemOrc") : QStringLiteral("CadOSItem");
    const auto valor = [&](const QString& coluna, QString& destino) {
        if (coluna.isEmpty())
            return false;
        if (rs.IndiceCampo(coluna.trimmed()) < 0) {
            erros << CatalogoColunas::MensagemColuna(tabela, coluna, m_codigo);
            return false;
        }
        destino = RuntimeVB::TextoDe(rs.Value(coluna.trimmed()));
        return true;
    };
    if (m_isFicha) {
        m_vlrUnit = NumeroFormula(rs.Value(QStringLiteral("par7")));
        m_vlrCusto = NumeroFormula(rs.Value(QStringLiteral("par8")));
    }
    valor(m_isFicha ? m_ftResultado : m_osResultado, m_resultado);
    const QString prefixo = m_tabelaFK + QLatin1Char('.');
    for (const auto& c : m_campos) {
        QString v;
        if (valor(m_isFicha ? c->CampoFicha : c->CampoOS, v))
            c->setValor(v);
        if (c->ValorPadrao.contains(prefixo, Qt::CaseInsensitive))
            c->SomenteLeitura = true;
    }
}

void ClsFormula::ValidaCampos()
{
    m_camposValidos = true;
    for (const auto& c : m_campos)
        if (!c->Valido())
            m_camposValidos = false;
}

void ClsFormula::DefineValor(const QString& pNome, const QString& pValor, bool Recalcula)
{
    ClsFormulaCampo* c = Campo(pNome);
    if (!c)
        throw ErroSistema(5, QStringLiteral("Chamada de procedimento ou argumento inválido"),
                          QStringLiteral("ClsFormula.DefineValor"));
    c->setValor(pValor);
    ValidaCampos();
    if (Recalcula)
        Calcula();
    Q_EMIT Change();
}

void ClsFormula::DefineValores(const QString& Par1, const QString& Par2, const QString& Par3, const QString& Par4,
                               const QString& Par5, const QString& Par6, const QString& Par7)
{
    const QString valores[7] = {Par1, Par2, Par3, Par4, Par5, Par6, Par7};
    for (int n = 1; n <= 7; ++n)
        if (ClsFormulaCampo* c = Campo(QStringLiteral("Ds_Par") + QString::number(n)))
            c->setValor(valores[n - 1]);
    ValidaCampos();
    Q_EMIT Change();
}

void ClsFormula::DefineValoresImportacao(const QString& pDimensoes, QString& MsgRetorno, bool Recalcula)
{
    const QStringList dimensoes = Partes(pDimensoes);
    const QStringList formato = Partes(m_formatoImportacao);
    if (dimensoes.size() != formato.size()) {
        MsgRetorno = QStringLiteral("Essa formula espera ") + QString::number(formato.size())
            + QStringLiteral(" variavéis no campo de dimensões");
        return;
    }
    for (int i = 0; i < formato.size(); ++i) {
        const QString parte = formato.at(i).trimmed().toUpper();
        for (const auto& c : m_campos)
            if (c->Variavel == parte)
                c->setValor(dimensoes.at(i));
    }
    ValidaCampos();
    if (m_camposValidos) {
        if (Recalcula)
            Calcula();
        Q_EMIT Change();
        return;
    }
    for (const auto& c : m_campos)
        if (!c->Valido() && !c->SomenteLeitura)
            MsgRetorno += QStringLiteral("O campo ") + c->Descricao() + QStringLiteral(" é obrigatório, ");
}

void ClsFormula::Calcula()
{
    if (!m_camposValidos)
        return;
    // A comma in a formula always means a decimal point.
    QString f = m_formula;
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    for (const auto& c : m_campos) {
        QString v = c->Valor();
        v.replace(QLatin1Char(','), QLatin1Char('.'));
        f.replace(c->Variavel, v, Qt::CaseInsensitive);
    }
    const ResultadoVB r = m_script->Avalia(f);
    if (!r.Ok()) {
        ContextoSistema& ctx = m_ctx;
        ctx.dialogos->Mensagem(ModuloFormatoCalculo::MensagemErroScript(r.Numero, r.Descricao, r.Linha),
                               Dialogos::Icone::Critico, ctx.TituloPrograma);
        m_resultado.clear();
    } else {
        try {
            double valor = 0;
            try {
                valor = r.Valor.ParaDouble();
            } catch (const ErroVB& e) {
                throw ErroSistema(e.numero, e.descricao, QStringLiteral("ClsFormula.Calcula"));
            }
            QString padrao = QStringLiteral("#,##0");
            if (m_casasDecimais > 0)
                padrao += QLatin1Char('.') + QString(m_casasDecimais, QLatin1Char('0'));
            m_resultado = RuntimeVB::Format(valor, padrao);
        } catch (...) {
            // The previous result stays.
            TrataErro(m_ctx, QStringLiteral("ClsFormula.Calcula"));
        }
    }
    if (m_isFicha) {
        if (!m_resultado.isEmpty() && RuntimeVB::IsNumeric(QVariant(m_resultado)))
            m_vlrUnit = ModuloFormatoCalculo::Arredonda(m_vlrCusto * RuntimeVB::CDbl(QVariant(m_resultado)),
                                                        m_ctx.CasasDecimaisOrc);
        else
            m_vlrUnit = 0;
    }
    Q_EMIT Change();
}

void ClsFormula::Salva()
{
    bool cancelar = false;
    Q_EMIT ValidaGravar(cancelar);
    if (cancelar || !m_camposValidos)
        return;
    DBFunc* banco = nullptr;
    try {
        DBFunc& db = m_ctx.BancoPrincipal();
        banco = &db;
        const QString tabela = m_isFicha ? QStringLiteral("CadItemOrc") : QStringLiteral("CadOSItem");
        const CatalogoColunas catalogo = CatalogoColunas::Le(db, tabela);
        // Every name the register mapped is checked before anything is staged: one bad name
        // writes nothing.
        QStringList erros;
        QVector<QPair<QString, QVariant>> campos;
        const auto adiciona = [&](const QString& nome, const QVariant& valor) {
            if (nome.trimmed().isEmpty())
                return;
            const QString coluna = catalogo.Coluna(nome);
            if (coluna.isEmpty())
                erros << CatalogoColunas::MensagemColuna(tabela, nome.trimmed(), m_codigo);
            else
                campos.append({coluna, valor});
        };
        // An empty result (after a script error) is stored as no value.
        adiciona(m_isFicha ? m_ftResultado : m_osResultado, m_resultado.isEmpty() ? QVariant() : QVariant(m_resultado));
        if (m_isFicha) {
            adiciona(QStringLiteral("Par7"), m_vlrUnit);
            adiciona(QStringLiteral("Par8"), m_vlrCusto);
        }
        for (const auto& c : m_campos)
            adiciona(m_isFicha ? c->CampoFicha : c->CampoOS, c->Valor());
        if (!erros.isEmpty()) {
            AvisaNomes(m_ctx, erros, QStringLiteral("\r\nNada foi gravado."));
            return;
        }
        db.RemoveAll();
        for (const auto& [coluna, valor] : campos)
            db.Add(coluna, valor);
        if (m_novo) {
            const auto tipo = db.ConsultaValor(
                QStringLiteral("SELECT tipoproduto FROM cadpro WHERE codigo = ? LIMIT 1"), {m_codigoFK}, false);
            if (!tipo)
                throw tipo.Erro();
            if (m_isFicha) {
                const bool desativaMP =
                    NumeroFormula(LeParametroTez(m_ctx, QStringLiteral("DesativaMP"), QStringLiteral("0"))) != 0;
                db.Add(QStringLiteral("NrOrc"), m_nrFichaPosicao);
                db.Add(QStringLiteral("Tipo"),
                       !desativaMP && NumeroFormula(tipo.Valor()) == 1 ? QStringLiteral("MP") : QStringLiteral("AG"));
                db.Add(QStringLiteral("Par1"), m_codigoFK);
                db.Add(QStringLiteral("Par2"), m_codigo);
            } else {
                db.Add(QStringLiteral("AutoPos"), m_nrFichaPosicao);
                db.Add(QStringLiteral("TipoProduto"), tipo.Valor());
                db.Add(QStringLiteral("Codigo"), m_codigoFK);
                db.Add(QStringLiteral("Valor"), m_vlrCusto);
            }
            Q_EMIT AntesInserir();
            const QVariant chave = db.Insert(tabela, QStringLiteral("Auto"));
            if (chave.toLongLong() > 0) {
                m_auto = chave.toInt();
                // The row exists now: the next save updates it instead of inserting another.
                m_novo = false;
                Q_EMIT AposInserir();
            }
        } else {
            if (db.Update(tabela, QStringLiteral("Auto = ") + db.LiteralInteiro(m_auto)))
                Q_EMIT AposSalvar();
        }
    } catch (...) {
        if (banco)
            banco->RemoveAll();
        TrataErro(m_ctx, QStringLiteral("ClsFormula.Salva"));
    }
}
