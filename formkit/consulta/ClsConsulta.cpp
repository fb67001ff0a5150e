/*
 * Loads the users' stored queries, tests them on the server and turns them, with the filter values
 * typed, into the statements to run. A stored text is either SQL or the name of a report template,
 * and Classifica decides which. Loading comes first; ConsultaOK then rebuilds the columns from the
 * real result while keeping their saved settings. ConsultaSQL splits the text, puts values in as
 * markers and lets Vincula turn them into bound parameters, for the list and for its footer;
 * PreparaExecucao must run the prologue before either is executed. Reports take the same filters
 * as a formula, from SelecaoRelatorio. Salva writes back a query that passed its test, or an
 * inactive one.
 */
#include "formkit/consulta/ClsConsulta.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/relatorios/ConsultaRelatorio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The line that parts the preparing statements from the main selection. Divide looks for it in the
// upper-cased text, so it has to stay in capitals here.
const QString kMarcador = QStringLiteral("--#CONSULTA#");
// A value put into a text while it is built: its index among the values, between two characters
// of the private-use area that no stored text holds; Vincula makes them ? in text order.
constexpr char16_t kAbre = 0xE000, kFecha = 0xE001;

DBFunc& Principal(ContextoSistema& ctx)
{
    return ctx.DBPrincipal ? *ctx.DBPrincipal : ctx.BancoPrincipal();
}

// A result column's name as SQL: a plain name as it is (the server folds it as it folded the
// result's), any other quoted.
QString Referencia(const QString& nome)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (simples.match(nome).hasMatch())
        return nome;
    return DBFunc::Identificador(nome);
}

// Name and label are not copied: they are given when the column is added. Both callers overwrite
// ColumnName and TableName afterwards, since the fresh result knows the source better than the
// saved settings.
void CopiaColuna(const ClsColuna& de, ClsColuna& para)
{
    para.Alinhamento = de.Alinhamento;
    para.Largura = de.Largura;
    para.Visivel = de.Visivel;
    para.Tipo = de.Tipo;
    para.Ordem = de.Ordem;
    para.Valor = de.Valor;
    para.CampoGrafico = de.CampoGrafico;
    para.TipoFooter = de.TipoFooter;
    para.ColumnName = de.ColumnName;
    para.TableName = de.TableName;
    para.DefineCampoPesquisa(de.CampoPesquisa());
}

// Every occurrence of uma in texto replaced, without regard to case.
QString Troca(QString texto, const QString& uma, const QString& outra)
{
    return texto.replace(uma, outra, Qt::CaseInsensitive);
}

// A clause of " OR " parts enclosed before it is joined to another.
QString Fecha(const QString& clausula)
{
    // Without this, "a OR b" joined to c would read as a OR (b AND c). An OR that already sits
    // inside parentheses only costs one more pair.
    return clausula.contains(QStringLiteral(" OR ")) ? QLatin1Char('(') + clausula + QLatin1Char(')') : clausula;
}

// The last line of a statement ends in a comment: the closing parenthesis goes on a line of its own.
QString FechaParenteses(const QString& principal)
{
    // Only the last line matters, as an earlier comment ends at its own line break. A "--" inside
    // a quoted text matches too, and the extra line break does no harm there.
    const int inicioLinha = principal.lastIndexOf(QLatin1Char('\n')) + 1;
    return principal.mid(inicioLinha).contains(QStringLiteral("--")) ? principal + QLatin1Char('\n') : principal;
}

// The last index of the quoted text, comment or dollar-quoted body that begins at i (up to the
// end of the text when it is not closed); -1 when none begins there.
int FimTrecho(const QString& texto, int i)
{
    const int n = texto.size();
    const QChar ch = texto.at(i);
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
        // A doubled quote needs no case of its own: 'a''b' is read as two stretches side by side,
        // and the callers copy both unchanged.
        const int fim = texto.indexOf(ch, i + 1);
        return fim < 0 ? n - 1 : fim;
    }
    if (ch == QLatin1Char('-') && i + 1 < n && texto.at(i + 1) == QLatin1Char('-')) {
        const int fim = texto.indexOf(QLatin1Char('\n'), i);
        return fim < 0 ? n - 1 : fim;
    }
    if (ch == QLatin1Char('/') && i + 1 < n && texto.at(i + 1) == QLatin1Char('*')) {
        int nivel = 0, j = i;
        for (; j < n; ++j) {
            if (texto.mid(j, 2) == QLatin1String("/*"))
                ++nivel, ++j;
            else if (texto.mid(j, 2) == QLatin1String("*/") && --nivel == 0) {
                ++j;
                break;
            } else if (texto.mid(j, 2) == QLatin1String("*/"))
                ++j;
        }
        // An unclosed comment leaves j at n or beyond, and the result must stay an index of the
        // text.
        return qMin(j, n - 1);
    }
    if (ch == QLatin1Char('$')) {
        // \G holds the match to position i. The tag may be empty, as in $$, but cannot begin with
        // a digit, so a parameter such as $1 opens no body.
        static const QRegularExpression marca(QStringLiteral("\\G\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
        const auto m = marca.match(texto, i);
        // A dollar sign right after a letter, digit or underscore belongs to a name, as in a$b$,
        // and opens nothing.
        const bool depoisDeNome = i > 0 && (texto.at(i - 1).isLetterOrNumber() || texto.at(i - 1) == QLatin1Char('_'));
        if (m.hasMatch() && !depoisDeNome) {
            const QString tag = m.captured(0);
            const int fim = texto.indexOf(tag, i + tag.size());
            return fim < 0 ? n - 1 : fim + tag.size() - 1;
        }
    }
    return -1;
}

} // namespace

// Puts the pieces together in the order they run, as one text. Bound values do not appear: their
// places still show as question marks, and the lists of values are separate members.
QString InstrucaoConsulta::Texto() const
{
    QString r;
    for (const QString& p : Prologo)
        r += p + QStringLiteral(";\n");
    r += Selecao;
    if (!Ordem.isEmpty())
        r += QStringLiteral(" ORDER BY ") + Ordem;
    // A negative Maximo means no limit, while 0 would be written as a limit.
    if (Maximo >= 0)
        r += QStringLiteral(" LIMIT %1").arg(Maximo);
    return r;
}

ClsConsulta::ClsConsulta(ContextoSistema* contexto, QObject* parent)
    : QObject(parent), m_ctx(*contexto), m_campos(new ColecaoColunas(*contexto)), m_camposV(*contexto)
{}

ClsConsulta::~ClsConsulta()
{
    // The connection may still be inside a reading transaction; it is ended before the connection
    // goes.
    if (m_cn)
        m_cn->EncerraSomenteLeitura();
}

// The connection is opened at first use and kept while it stays connected. Null comes back when
// the main database is not connected, is of another kind, or gives no reading connection, so
// callers that execute on it test the result.
DBFunc* ClsConsulta::cn()
{
    if (m_cn && m_cn->Conectado())
        return m_cn.get();
    DBFunc& p = Principal(m_ctx);
    if (!p.Conectado() || p.TipoBanco != kBancoServidor)
        return nullptr;
    // The reader login, when the server has one: whatever the stored text says, it can only read.
    auto novo = p.AbreLeitura(m_ctx.TimeOutComando);
    if (!novo)
        return nullptr;
    m_cn = std::move(novo);
    return m_cn.get();
}

bool ClsConsulta::ok()
{
    // Only a test that passes sets m_testado. After Carrega, a query that fails is therefore
    // tested again at each call, with its Status message, until it passes.
    if (!m_testado)
        return ConsultaOK(m_consulta);
    return m_ok;
}

// ---------------------------------------------------------------- loading

bool ClsConsulta::LeLinha(qint32 id, QString* texto)
{
    // The values are read by position below, so a column added to this list must go at the end or
    // shift every index. The query text is handed back instead of stored, since each caller treats
    // it differently.
    auto r = Principal(m_ctx).ConsultaRecordset(
        QStringLiteral("select id_lista,ds_consulta,consulta,inativa,obs,CodigoFonteRowStyle,TextoEmail "
                       "from tb_consulta where id_consulta=?"),
        {id});
    // A failed read and a missing id give the same answer, and the members keep what they held
    // before.
    if (!r || !r.Valor() || r.Valor()->RecordCount() == 0)
        return false;
    Recordset& rs = *r.Valor();
    rs.MoveFirst();
    id_consulta = id;
    ID_Lista = rs.Value(0).toInt();
    DS_Consulta = rs.Value(1).toString();
    Inativa = rs.Value(3).toInt() != 0;
    Observacao = rs.Value(4).toString();
    CodigoFonteRowStyle = rs.Value(5).toString();
    TextoEmail = rs.Value(6).toString();
    *texto = rs.Value(2).toString().trimmed();
    return true;
}

// Fills two collections from one table: names beginning with "@" are variables of the query text,
// the others are result columns. A single variable is enough to switch on ModoAvancado, which
// makes the filters work column by column instead of through Assunto.
void ClsConsulta::CarregaCampos(qint32 id)
{
    // Both collections are emptied before the read, so when it fails no column of the previous
    // query remains.
    m_campos = std::make_unique<ColecaoColunas>(m_ctx);
    m_camposV.Limpa();
    ModoAvancado = false;
    auto r = Principal(m_ctx).ConsultaRecordset(
        QStringLiteral("select nome,rotulo,largura,visivel,alinhamento,CampoPesquisa,CampoGrafico,tipo,tablename,"
                       "columnname,TipoFooter from tb_campo where id_consulta=?"),
        {id});
    if (!r || !r.Valor())
        return;
    for (const auto& l : r.Valor()->Linhas()) {
        const QString nome = l.value(0).toString();
        const bool variavel = nome.startsWith(QLatin1Char('@'));
        ClsColuna& c = variavel ? m_camposV.Adiciona(nome, l.value(1).toString())
                                : m_campos->Adiciona(nome, l.value(1).toString());
        c.Largura = l.value(2).toFloat();
        c.Visivel = l.value(3).toInt() != 0;
        c.Alinhamento = l.value(4).toInt();
        c.DefineCampoPesquisa(l.value(5).toInt() != 0);
        c.CampoGrafico = l.value(6).toInt() != 0;
        c.Tipo = l.value(7).toInt();
        c.TableName = l.value(8).toString();
        c.ColumnName = l.value(9).toString();
        c.TipoFooter = l.value(10).toInt();
        if (variavel)
            ModoAvancado = true;
    }
}

// Loads without testing the SQL; ok() does that later, when it is asked. m_testado is cleared
// first so that the result of the previous query is not taken for this one.
bool ClsConsulta::Carrega(qint32 id)
{
    m_testado = false;
    QString texto;
    if (!LeLinha(id, &texto))
        return false;
    m_consulta = texto;
    Classifica();
    if (m_crystal)
        AbreRelatorio();
    // For a report this replaces the columns AbreRelatorio has just built with the saved ones.
    // What remains of the opening is the path, the saved selection and the open state.
    CarregaCampos(id);
    return true;
}

// Here the columns are loaded before the test, because the test rebuilds them and looks up the
// saved settings by name.
bool ClsConsulta::Carrega_e_Testa(qint32 id)
{
    m_testado = false;
    QString texto;
    if (!LeLinha(id, &texto))
        return false;
    CarregaCampos(id);
    return ConsultaOK(texto);
}

// Also drops what belonged to the previous report, so it must run before AbreRelatorio, which sets
// those members again.
void ClsConsulta::Classifica()
{
    m_selecaoSalva.clear();
    m_caminhoRelatorio.clear();
    m_relatorioAberto = false;
    // The text is cut after the extension: "Vendas.rpt {Pedido.Total} > 10" gives the file
    // "Vendas.rpt" and the extra formula "{Pedido.Total} > 10", which SelecaoRelatorio joins to
    // the report's own selection.
    const int p = m_consulta.toLower().indexOf(QStringLiteral(".rpt"));
    m_crystal = p >= 0;
    m_arquivoRelatorio = m_crystal ? m_consulta.left(p + 4) : QString();
    m_formulaExtra = m_crystal ? m_consulta.mid(p + 4).trimmed() : QString();
}

void ClsConsulta::AbreRelatorio()
{
    // The report folder of the chosen connection section.
    const QString secao = m_ctx.SecaoConexao.isEmpty() ? QStringLiteral("Conexao") : m_ctx.SecaoConexao;
    const QString pasta = Principal(m_ctx).GetIni(secao, QStringLiteral("CaminhoRPT"),
                                                  m_ctx.Caminho(QStringLiteral("Util/Config.ini")));
    if (pasta.isEmpty())
        m_ctx.dialogos->Mensagem(QStringLiteral("Configure o Caminho dos Relatorios no INI."), Dialogos::Icone::Critico,
                                 m_ctx.TituloPrograma);
    const QString caminho = pasta + QLatin1Char('/') + m_arquivoRelatorio;
    m_caminhoRelatorio = caminho;
    MotorRelatorioConsulta* motor = &ConsultaRelatorio::MotorDaConsulta(m_ctx);
    // The report engine knows its templates by name; the message names the file it looked for.
    QString arquivo;
    if (!motor->Localiza(caminho, arquivo)) {
        // No number is built in: an installation that wants one in the message sets it.
        const QString telefone =
            ConfiguracaoInstalacao::Le(m_ctx, QStringLiteral("TelefoneSuporte"), QString()).trimmed();
        m_ctx.dialogos->Mensagem(QStringLiteral("Não foi possível encontrar o arquivo ") + arquivo
                                     + QStringLiteral(". Favor entrar em contato com o setor de suporte")
                                     + (telefone.isEmpty() ? QString() : QLatin1Char(' ') + telefone)
                                     + QLatin1Char('.'),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    QVector<MotorRelatorioConsulta::Campo> campos;
    // On failure the columns stay as they were and m_relatorioAberto keeps the false that
    // Classifica gave it.
    if (!motor->Abre(caminho, campos, m_selecaoSalva))
        return;
    m_relatorioAberto = true;
    auto novo = std::make_unique<ColecaoColunas>(m_ctx);
    for (const auto& f : campos) {
        // Columns are matched by name: a known one keeps its label and settings, a new one takes
        // the defaults of its type and the template's visibility.
        const ClsColuna* antigo = m_campos ? m_campos->Procura(f.Nome) : nullptr;
        ClsColuna& c = novo->Adiciona(f.Nome, antigo ? antigo->Rotulo() : f.Rotulo);
        if (antigo) {
            CopiaColuna(*antigo, c);
        } else {
            c.Tipo = f.Tipo;
            PadroesColuna(c);
            c.Visivel = f.Visivel;
        }
        c.ColumnName = f.Coluna;
        c.TableName = f.Tabela;
    }
    // The old collection is replaced only now because antigo points into it throughout the loop.
    m_campos = std::move(novo);
}

// ---------------------------------------------------------------- testing

void ClsConsulta::PadroesColuna(ClsColuna& c) const
{
    // Tipo must be set before this call. As in the filters, 2 stands for a date and 1 for text.
    switch (c.Tipo) {
    case 2:
        c.Alinhamento = 2;
        c.Largura = 1700;
        break;
    case 1:
        c.Alinhamento = 0;
        c.Largura = 2500;
        break;
    default:
        c.Alinhamento = 1;
        c.Largura = 1000;
        break;
    }
}

// Rebuilds the columns in the order of the tested result. Settings of columns that are still there
// survive by name, those of columns no longer returned are dropped, and the old collection lives
// until the end because antigo points into it.
void ClsConsulta::ConstroiCampos(const QVector<CampoTeste>& campos)
{
    auto novo = std::make_unique<ColecaoColunas>(m_ctx);
    for (const CampoTeste& f : campos) {
        const ClsColuna* antigo = m_campos ? m_campos->Procura(f.nome) : nullptr;
        if (antigo && novo->Procura(antigo->Nome()))
            antigo = nullptr; // a second column of the same name starts afresh
        ClsColuna& c = novo->Adiciona(antigo ? antigo->Nome() : f.nome, antigo ? antigo->Rotulo() : f.nome);
        if (antigo) {
            CopiaColuna(*antigo, c);
        } else {
            Recordset::Campo campo;
            campo.Type = f.tipo;
            c.Tipo = ClassificaTipoCampo(campo);
            PadroesColuna(c);
            c.Visivel = true;
        }
        // A computed column has no source column: for count(*) as total the result name "total" is
        // used instead.
        c.ColumnName = f.coluna.isEmpty() ? f.nome : f.coluna;
        c.TableName = f.tabela;
    }
    m_campos = std::move(novo);
}

// This has to run before the variables are replaced: a variable named @USUARIO would also match
// inside @@USUARIO and leave a stray "@" behind.
QString ClsConsulta::Placeholders(QString texto) const
{
    texto = Troca(texto, QStringLiteral("@@USUARIO"), QString::number(m_ctx.IdUsuario));
    // The salesperson of the user comes from the customer-relations subsystem once it is there.
    texto = Troca(texto, QStringLiteral("@@RESPONSAVEL"), QStringLiteral("0"));
    return texto;
}

bool ClsConsulta::ConsultaOK(const QString& texto)
{
    Ampulheta ampulheta;
    // Set before anything can fail, so each early return below leaves the query marked as not
    // usable.
    m_ok = false;
    m_consulta = texto.trimmed();
    if (m_consulta.isEmpty()) {
        // An empty query leaves m_campos null, not empty, which is why the other methods test the
        // pointer before they use it.
        m_campos.reset();
        Q_EMIT CamposChange();
        Status(QStringLiteral("Status = Sem Consulta"));
        return false;
    }
    Classifica();
    QElapsedTimer relogio;
    relogio.start();
    if (m_crystal) {
        AbreRelatorio();
        m_ok = true;
    } else {
        DBFunc* c = cn();
        if (!c) {
            Status(QStringLiteral("Status = Erro: 3709 - As consultas do usuário exigem o servidor PostgreSQL."));
            return false;
        }
        Partes p = Divide(m_consulta);
        QString principal = Placeholders(p.principal);
        QString prologo = Placeholders(p.prologo);
        // A test needs only a statement the server can parse.
        for (int i = 0; i < m_camposV.Conta(); ++i) {
            const ClsColuna& v = m_camposV.Item(i);
            // With Tipo 2, "dt >= @Inicio" is tested as "dt >= '1900-01-01'". The quoted values
            // carry no type, so the server takes it from the context.
            const QString valor = v.Tipo == 0 || v.Tipo == 3 ? QStringLiteral("0")
                : v.Tipo == 2                                ? QStringLiteral("'1900-01-01'")
                                                             : QStringLiteral("''");
            principal = Troca(principal, v.Nome(), valor);
            prologo = Troca(prologo, v.Nome(), valor);
        }
        // The transaction is closed before the error is reported; otherwise the next test would
        // start on a connection whose transaction has failed.
        const auto falha = [&](const ErroSistema& e) {
            c->EncerraSomenteLeitura();
            Status(QStringLiteral("Status = Erro: %1 - %2").arg(e.Numero).arg(e.Descricao));
            return false;
        };
        const QStringList instrucoesPrologo = SeparaInstrucoes(prologo);
        if (!c->IniciaSomenteLeitura(false, !instrucoesPrologo.isEmpty()))
            return falha(ErroSistema(ErroSistema::E_FAIL, QStringLiteral("transação de leitura")));
        // The prologue runs in the same transaction and before the main text, which may depend on
        // what it prepared. The first error stops the test.
        for (const QString& instrucao : instrucoesPrologo) {
            auto r = c->ConsultaRecordset(instrucao, {}, false);
            if (!r)
                return falha(r.Erro());
        }
        // LIMIT 0 returns the columns without rows. The text is wrapped just as ConsultaSQL wraps
        // it, so one that cannot stand as a subquery fails here and not when the list is opened.
        const QString teste = QStringLiteral("SELECT * FROM (") + FechaParenteses(principal)
            + QStringLiteral(")AS TB_CTRLGRID LIMIT 0");
        auto rs = c->ConsultaRecordset(teste, {}, false);
        if (!rs)
            return falha(rs.Erro());
        // Asked while the transaction is still open, as the statement may need what the prologue
        // set up. The origins are matched to the fields by position further down.
        auto origens = c->OrigemColunas(teste, false);
        if (!origens)
            return falha(origens.Erro());
        c->EncerraSomenteLeitura();
        QVector<CampoTeste> campos;
        const auto& fs = rs.Valor()->Campos();
        for (int i = 0; i < fs.size(); ++i) {
            const auto o = origens.Valor().value(i);
            campos.append({fs.at(i).Name, fs.at(i).Type, o.Tabela, o.Coluna});
        }
        ConstroiCampos(campos);
        m_ok = true;
    }
    m_testado = true;
    Q_EMIT CamposChange();
    Status(QStringLiteral("Status = OK!, Tempo = ")
           + RuntimeVB::Format(relogio.elapsed() / 1000.0, QStringLiteral("0.000")) + QStringLiteral(" segundos"));
    return true;
}

// ---------------------------------------------------------------- the final statement

ClsConsulta::Partes ClsConsulta::Divide(const QString& texto) const
{
    Partes r;
    QString t = SemNoCount(ModuloTextBox::RemoveQuebraLinha(texto));
    // The marker counts only when a line break follows it; otherwise the whole text is the main
    // selection. Whatever else stands on the marker's line is dropped.
    const int p = t.toUpper().indexOf(kMarcador);
    const int fimLinha = p >= 0 ? t.indexOf(QLatin1Char('\n'), p) : -1;
    if (p >= 0 && fimLinha >= 0) {
        r.prologo = t.left(p);
        r.principal = t.mid(fimLinha + 1);
    } else {
        r.principal = t;
    }
    const QString maiusculo = r.principal.toUpper();
    // The sort is taken out of the main text because the selection becomes a subquery and the
    // outer statement does the sorting. In "ORDER BY NOME" ordem is 0, by is 5 and the list starts
    // at 9.
    const int ordem = maiusculo.lastIndexOf(QStringLiteral("ORDER "));
    const int by = ordem >= 0 ? maiusculo.indexOf(QStringLiteral(" BY "), ordem) : -1;
    if (ordem >= 0 && by >= 0) {
        const QString lista = r.principal.mid(by + 4);
        // Accepts any number of blanks between the two words.
        const bool soBrancos = r.principal.mid(ordem + 5, by - ordem - 5).trimmed().isEmpty();
        r.principal = r.principal.left(ordem);
        if (soBrancos)
            for (const QString& item : lista.split(QLatin1Char(',')))
                r.ordem << item.trimmed().toUpper();
    }
    return r;
}

// Leaves a numbered marker in the text and keeps the value aside. The first value with "::date"
// becomes marker 0 followed by ::date, which Vincula later writes as ?::date. The numbers follow
// the order of creation, not the order in the text.
QString ClsConsulta::Marca(const QVariant& valor, QVariantList& valores, const QString& tipo) const
{
    valores.append(valor);
    return QChar(kAbre) + QString::number(valores.size() - 1) + QChar(kFecha) + tipo;
}

// The filter builders return question marks with their own list of values, in step. That order is
// lost once the piece is placed among others, so each mark is exchanged for a numbered marker
// while the two still agree.
QString ClsConsulta::MarcaFiltro(const QString& filtro, const QVariantList& deles, QVariantList& valores) const
{
    QString r;
    int k = 0;
    for (const QChar ch : filtro) {
        if (ch == QLatin1Char('?') && k < deles.size())
            r += Marca(deles.at(k++), valores);
        else
            r += ch;
    }
    return r;
}

// Walks the final text once and binds the values in the order their places appear. With marcados A
// and B and markers 1, 0, 1 in the text, the result has three question marks and the values B, A,
// B; a variable used twice is thus bound twice.
QString ClsConsulta::Vincula(const QString& texto, const QVariantList& marcados, QVariantList& valores)
{
    QString r;
    r.reserve(texto.size());
    for (int i = 0; i < texto.size(); ++i) {
        if (texto.at(i) != QChar(kAbre)) {
            r += texto.at(i);
            continue;
        }
        const int fim = texto.indexOf(QChar(kFecha), i);
        valores.append(marcados.value(texto.mid(i + 1, fim - i - 1).toInt()));
        r += QLatin1Char('?');
        i = fim;
    }
    return r;
}

// Puts the typed values in place of the variables. For SQL they become markers with a cast; with
// crystal true they are written into the formula as literals and valores is left untouched.
QString ClsConsulta::SubstituiVariaveis(QString texto, QVariantList& valores, bool crystal)
{
    for (int i = 0; i < m_camposV.Conta(); ++i) {
        const ClsColuna& v = m_camposV.Item(i);
        const QString nome = v.Nome();
        if (!nome.startsWith(QLatin1Char('@')) || !texto.contains(nome, Qt::CaseInsensitive))
            continue;
        // A name with a dot stands for a whole condition: "p.data = @p.data" is replaced by the
        // filter built from what was typed, which lets the user enter more than a single value.
        if (nome.contains(QLatin1Char('.'))) {
            const QString coluna = nome.mid(1);
            QVariantList deles;
            QVariantList* destino = crystal ? nullptr : &deles;
            QString filtro = v.Tipo == 2
                ? ModuloTextBox::MontaFiltroData(m_ctx, coluna, v.Valor, crystal, cn(), destino)
                : v.Tipo == 1
                ? ModuloTextBox::MontaFiltroTexto(m_ctx, coluna, v.Valor, crystal, false, false, cn(), destino)
                : ModuloTextBox::MontaFiltroNumero(coluna, v.Valor, crystal, destino);
            bool feito = false;
            if (!filtro.isEmpty()) {
                // Looks backwards from the variable for the nearest mention of its column. In
                // "p.data = @p.data" pv is 9, the search starts at 3 and stops at 0, so the piece
                // runs over all 16 characters.
                const int pv = texto.indexOf(nome, 0, Qt::CaseInsensitive);
                int pc = pv - coluna.size();
                while (pc >= 0 && texto.mid(pc, coluna.size()).compare(coluna, Qt::CaseInsensitive) != 0)
                    --pc;
                if (pc >= 0) {
                    const QString pedaco = texto.mid(pc, pv + nome.size() - pc);
                    // Only the plain form column = variable is exchanged. Any other operator or
                    // expression in between fails this test, and the name goes to NULL below.
                    const QStringList partes = pedaco.split(QLatin1Char('='));
                    if (partes.size() == 2 && partes.at(0).trimmed().compare(coluna, Qt::CaseInsensitive) == 0
                        && partes.at(1).trimmed().compare(nome, Qt::CaseInsensitive) == 0) {
                        // The values are added only once the piece is accepted, so a rejected
                        // filter leaves nothing in valores.
                        if (!crystal)
                            filtro = MarcaFiltro(filtro, deles, valores);
                        texto.replace(pedaco, filtro);
                        feito = true;
                    }
                }
            }
            // A comparison with NULL is never true in SQL, so a condition left this way selects no
            // row.
            if (!feito)
                texto = Troca(texto, nome, QStringLiteral("NULL"));
            continue;
        }
        // Stays NULL when the value is blank or cannot be read as its type.
        QString literal = QStringLiteral("NULL");
        const QString valor = v.Valor;
        if (v.Tipo == 2) {
            const auto d = TextoDigitado::DataHora(m_ctx, valor.trimmed());
            // A date needs more than 7 characters and a year from 1900 on: "1/1/24" has 6 and goes
            // as NULL. A time typed with it is dropped.
            if (valor.trimmed().size() > 7 && d && d->date().year() >= 1900)
                literal = crystal
                    ? QStringLiteral("Date(") + d->date().toString(QStringLiteral("yyyy,MM,dd")) + QLatin1Char(')')
                    : Marca(d->date(), valores, QStringLiteral("::date"));
        } else if (v.Tipo == 1) {
            // The report formula has no bound values, so the text is quoted and its inner quotes
            // doubled: 5" tubo becomes "5"" tubo".
            if (!valor.isEmpty())
                literal = crystal ? QLatin1Char('"') + QString(valor).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                        + QLatin1Char('"')
                                  : Marca(valor, valores, QStringLiteral("::citext"));
        } else {
            QString n = TextoDigitado::NumeroSql(valor);
            // The number is bound alone and cast, so any parentheses around it have to go before
            // it becomes a value.
            n.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            if (!n.isEmpty())
                literal = crystal ? n : Marca(n, valores, QStringLiteral("::numeric"));
        }
        texto = Troca(texto, nome, literal);
    }
    return texto;
}

// Chooses the filter builder by the column's type; types other than 0, 2 and 3 are filtered as
// text. With crystal no list is passed and the builder's text goes back as it is. An empty result
// means no condition, and the callers leave the column out.
QString ClsConsulta::FiltroColuna(const ClsColuna& c, const QString& referencia, const QString& valor, bool crystal,
                                  bool curingas, QVariantList& valores)
{
    QVariantList deles;
    QVariantList* destino = crystal ? nullptr : &deles;
    QString f;
    if (c.Tipo == 2)
        f = ModuloTextBox::MontaFiltroData(m_ctx, referencia, valor, crystal, cn(), destino);
    else if (c.Tipo == 0 || c.Tipo == 3)
        f = ModuloTextBox::MontaFiltroNumero(referencia, valor, crystal, destino);
    else
        f = ModuloTextBox::MontaFiltroTexto(m_ctx, referencia, valor, crystal, curingas, curingas, cn(), destino);
    return crystal ? f : MarcaFiltro(f, deles, valores);
}

namespace {
// The SQL filter stands outside the wrapped query, where only the names of the result are known.
// The report needs table and column instead, and the braces are removed because the filter builder
// receives the bare name.
QString ReferenciaColuna(const ClsColuna& c, bool crystal)
{
    if (!crystal)
        return Referencia(c.Nome());
    QString r = c.TableName.isEmpty() ? c.Nome() : c.TableName + QLatin1Char('.') + c.ColumnName;
    return r.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}
} // namespace

// Joins the values typed per column: every filled column has to match. The markers go into the
// caller's list, so they can share a text with those of the variables.
QString ClsConsulta::ClausulaColunas(QVariantList& valores, bool crystal)
{
    QStringList partes;
    if (!m_campos)
        return QString();
    for (int i = 0; i < m_campos->Conta(); ++i) {
        const ClsColuna& c = m_campos->Item(i);
        if (c.Valor.isEmpty())
            continue;
        const QString f = FiltroColuna(c, ReferenciaColuna(c, crystal), c.Valor, crystal, true, valores);
        if (!f.isEmpty())
            partes << f;
    }
    return partes.join(QStringLiteral(" AND "));
}

// Looks for the one text in Assunto through all search columns, and a match in one of them is
// enough. A column that yields no filter for this text is left out and does not spoil the others.
QString ClsConsulta::ClausulaPesquisa(QVariantList& valores, bool crystal)
{
    QStringList partes;
    if (!m_campos)
        return QString();
    for (int i = 0; i < m_campos->Conta(); ++i) {
        const ClsColuna& c = m_campos->Item(i);
        if (!c.CampoPesquisa())
            continue;
        const QString f = FiltroColuna(c, ReferenciaColuna(c, crystal), Assunto, crystal, true, valores);
        if (!f.isEmpty())
            partes << f;
    }
    return partes.join(QStringLiteral(" OR "));
}

QString ClsConsulta::ClausulaAlfabeto() const
{
    // Only the index's own choices reach the text: a digit class or one letter.
    const bool digito = MenuFiltro == QLatin1String("0");
    const bool letra = MenuFiltro.size() == 1 && MenuFiltro.at(0) >= QLatin1Char('A')
        && MenuFiltro.at(0) <= QLatin1Char('Z');
    // Any other content of MenuFiltro gives no clause, which matters because the letter is written
    // into the SQL and not bound.
    if (m_crystal || !m_campos || (!digito && !letra))
        return QString();
    QStringList partes;
    for (int i = 0; i < m_campos->Conta(); ++i) {
        const ClsColuna& c = m_campos->Item(i);
        // Dates have no first letter to go by. For "B" a column Nome gives Cast( Nome As VarChar)
        // ILIKE 'B%', and for "0" any leading digit matches.
        if (!c.CampoPesquisa() || c.Tipo == 2)
            continue;
        // Without regard to case, as the stored texts compare.
        partes << QStringLiteral("Cast( ") + Referencia(c.Nome())
                + (digito ? QStringLiteral(" As VarChar) SIMILAR TO '[0-9]%'")
                          : QStringLiteral(" As VarChar) ILIKE '") + MenuFiltro + QStringLiteral("%'"));
    }
    return partes.join(QStringLiteral(" OR "));
}

InstrucaoConsulta ClsConsulta::ConsultaSQL(const QString& IndexOrdem)
{
    InstrucaoConsulta r;
    // Cleared first, so that a query without footer columns does not keep the totals statement of
    // the previous call.
    SQLFooter = InstrucaoConsulta();
    Partes p = Divide(m_consulta);
    QVariantList marcados;
    // Main text and prologue share one list of values. The markers carry their index, so each part
    // can later be bound separately and still find its own.
    const QString principal = SubstituiVariaveis(Placeholders(p.principal), marcados, false);
    const QString prologo = SubstituiVariaveis(Placeholders(p.prologo), marcados, false);

    if (!IndexOrdem.isEmpty()) {
        // An order given by the caller replaces the stored one completely and is used as written.
        r.Ordem = IndexOrdem;
    } else {
        QStringList lista;
        QString faltando;
        // For "P.NOME DESC" the ending is taken off, the prefix up to the dot is dropped and "NOME
        // DESC" goes to the list. An item such as "2" names no column: it is left out and reported
        // through Status, and the query still runs.
        for (const QString& item : std::as_const(p.ordem)) {
            QString nome = item;
            const bool desc = nome.endsWith(QStringLiteral(" DESC"));
            if (desc)
                nome.chop(5);
            nome = nome.mid(nome.indexOf(QLatin1Char('.')) + 1).trimmed();
            // The outer statement knows the bare column, not the query's own table prefix.
            if (CamposExiste(nome) > 0)
                lista << nome + (desc ? QStringLiteral(" DESC") : QString());
            else
                faltando += item + QLatin1Char(',');
        }
        r.Ordem = lista.join(QLatin1Char(','));
        if (!faltando.isEmpty())
            Status(QStringLiteral("Campos não encontrados no order by ") + faltando);
    }

    // With variables in the query, Assunto is ignored and the filters of the single columns apply.
    // The letter index below narrows either kind further.
    QString condicao;
    if (ModoAvancado)
        condicao = ClausulaColunas(marcados, false);
    else if (!Assunto.isEmpty())
        condicao = ClausulaPesquisa(marcados, false);
    if (!MenuFiltro.isEmpty()) {
        const QString alfabeto = ClausulaAlfabeto();
        if (!alfabeto.isEmpty())
            condicao = condicao.isEmpty() ? alfabeto : Fecha(condicao) + QStringLiteral(" AND ") + Fecha(alfabeto);
    }
    const QString onde = condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao;
    const QString selecao = QStringLiteral("SELECT * FROM (") + FechaParenteses(principal)
        + QStringLiteral(")AS TB_CTRLGRID") + onde;
    r.Selecao = Vincula(selecao, marcados, r.Valores);
    // The limit is kept apart from Selecao, because ORDER BY has to come between the two.
    r.Maximo = Top100 ? 100 : -1;
    // The prologue is split while the values are still markers, so a ";" typed into a value cannot
    // cut a statement in two. Each statement gets a list of its own, since each is executed
    // separately.
    for (const QString& instrucao : SeparaInstrucoes(prologo)) {
        QVariantList v;
        r.Prologo << Vincula(instrucao, marcados, v);
        r.ValoresPrologo << v;
    }

    QStringList itens;
    static const char* const funcoes[] = {"COUNT(", "SUM(", "MIN(", "MAX(", "AVG("};
    for (int i = 0; m_campos && i < m_campos->Conta(); ++i) {
        const ClsColuna& c = m_campos->Item(i);
        // TipoFooter counts from 1 in the order of funcoes: 2 on column Total gives SUM(Total)as
        // Total. The result keeps the column's name, which ties each total to its column.
        if (c.TipoFooter >= 1 && c.TipoFooter <= 5)
            itens << QLatin1String(funcoes[c.TipoFooter - 1]) + Referencia(c.Nome()) + QStringLiteral(")as ")
                    + Referencia(c.Nome());
    }
    if (!itens.isEmpty()) {
        // The footer carries its own copy of the prologue and values, so it can be prepared and
        // executed without the list's statement.
        SQLFooter.Prologo = r.Prologo;
        SQLFooter.ValoresPrologo = r.ValoresPrologo;
        // Selecao holds no limit, so it is written in here; otherwise the totals would run over
        // all rows while the list stops at 100.
        SQLFooter.Selecao = QStringLiteral("SELECT ") + itens.join(QLatin1Char(',')) + QStringLiteral(" FROM (")
            + r.Selecao + (Top100 ? QStringLiteral(" LIMIT 100") : QString())
            + QStringLiteral(")AS TB_CTRLGRID_FOOTER");
        SQLFooter.Valores = r.Valores;
    }
    return r;
}

// Splits at each ";" that stands outside quotes, comments and dollar-quoted bodies: "select ';';
// select 2" gives two statements. Empty pieces are dropped, and a last one without ";" is kept.
QStringList ClsConsulta::SeparaInstrucoes(const QString& texto)
{
    QStringList r;
    QString atual;
    const int n = texto.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = texto.at(i);
        // The whole stretch is copied at once and i moves to its last character, so a ";" inside
        // it is never looked at.
        const int ate = FimTrecho(texto, i);
        if (ate >= 0) {
            atual += texto.mid(i, ate - i + 1);
            i = ate;
        } else if (ch == QLatin1Char(';')) {
            if (!atual.trimmed().isEmpty())
                r << atual.trimmed();
            atual.clear();
        } else {
            atual += ch;
        }
    }
    if (!atual.trimmed().isEmpty())
        r << atual.trimmed();
    // A piece that is only comments is no statement.
    QStringList instrucoes;
    // The dot has to match line breaks too, or a block comment over several lines would pass for a
    // statement. A comment beside real SQL stays with it.
    static const QRegularExpression soComentario(QStringLiteral("^(\\s*(--[^\\n]*(\\n|$)|/\\*.*?\\*/))*\\s*$"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    for (const QString& s : std::as_const(r))
        if (!soComentario.match(s).hasMatch())
            instrucoes << s;
    return instrucoes;
}

QString ClsConsulta::SemNoCount(const QString& texto)
{
    // Written for the other server, where it silences row counts; here it is a syntax error.
    static const QRegularExpression nocount(QStringLiteral("\\GSET\\s+NOCOUNT\\s+(ON|OFF)(?![A-Za-z0-9_])[ \\t]*;?"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString r;
    const int n = texto.size();
    bool inicio = true; // only blanks and comments since the text's start, a ";" or a line break
    for (int i = 0; i < n; ++i) {
        const QChar ch = texto.at(i);
        const int ate = FimTrecho(texto, i);
        if (ate >= 0) {
            const bool comentario = ch == QLatin1Char('-') || ch == QLatin1Char('/');
            r += texto.mid(i, ate - i + 1);
            // A line comment that ends in its line break opens a new start, a block comment leaves
            // the state as it was, and a quoted text ends it, being part of a statement.
            inicio = comentario && (inicio || texto.at(ate) == QLatin1Char('\n'));
            i = ate;
            continue;
        }
        if (inicio && (ch == QLatin1Char('s') || ch == QLatin1Char('S'))) {
            // Tried only at a start, so the same words in the middle of a statement or inside
            // quotes stay. The look-ahead keeps a longer word beginning with ON or OFF from
            // matching.
            const auto m = nocount.match(texto, i);
            if (m.hasMatch()) {
                // Skips the command with its ";": "SET NOCOUNT ON; select 1" leaves " select 1".
                // inicio stays true, so another one right after it goes too.
                i += m.capturedLength() - 1;
                continue;
            }
        }
        r += ch;
        if (ch == QLatin1Char(';') || ch == QLatin1Char('\n'))
            inicio = true;
        else if (!ch.isSpace())
            inicio = false;
    }
    return r;
}

// Has to be called before the selection or the footer of the same instruction. On true the reading
// transaction is left open, because the statement that follows must run on cn() inside it to see
// what the prologue prepared.
bool ClsConsulta::PreparaExecucao(const InstrucaoConsulta& instrucao, bool MostraErro)
{
    DBFunc* c = cn();
    if (!c)
        return false;
    if (!c->IniciaSomenteLeitura(MostraErro, !instrucao.Prologo.isEmpty()))
        return false;
    for (int i = 0; i < instrucao.Prologo.size(); ++i)
        if (!c->ConsultaRecordset(instrucao.Prologo.at(i), instrucao.ValoresPrologo.value(i), MostraErro))
            return false;
    return true;
}

// ---------------------------------------------------------------- checks, summary, columns

bool ClsConsulta::ValidaVariaveis()
{
    // Collects the labels of all variables that fail, so the user gets one message naming them
    // together.
    QStringList faltando;
    for (int i = 0; i < m_camposV.Conta(); ++i) {
        const ClsColuna& v = m_camposV.Item(i);
        const QString t = v.Valor.trimmed();
        bool falta;
        // A blank date is allowed and later runs as NULL; only a longer text that cannot be read
        // is refused. Text variables may hold just blanks, but numbers must be readable.
        if (v.Tipo == 2)
            falta = t.size() > 7 && !TextoDigitado::DataHora(m_ctx, t);
        else if (v.Tipo == 1)
            falta = v.Valor.isEmpty();
        else
            falta = !TextoDigitado::Numero(v.Valor).has_value();
        if (falta)
            faltando << v.Rotulo();
    }
    if (faltando.isEmpty())
        return true;
    m_ctx.dialogos->Mensagem(QStringLiteral("Os Campos ") + faltando.join(QStringLiteral(", "))
                                 + QStringLiteral(" devem ser preenchidos"),
                             Dialogos::Icone::Informacao, DS_Consulta);
    return false;
}

// Describes the values in use, for example "Filtro: (Cidade Campinas) (Total 10) ", columns first
// and variables after. Assunto and the letter index are not part of it.
QString ClsConsulta::InfoFiltros() const
{
    QString r = QStringLiteral("Filtro: ");
    for (int i = 0; m_campos && i < m_campos->Conta(); ++i)
        if (!m_campos->Item(i).Valor.isEmpty())
            r += QLatin1Char('(') + m_campos->Item(i).Rotulo() + QLatin1Char(' ') + m_campos->Item(i).Valor
                + QStringLiteral(") ");
    for (int i = 0; i < m_camposV.Conta(); ++i)
        if (!m_camposV.Item(i).Valor.isEmpty())
            r += QLatin1Char('(') + m_camposV.Item(i).Rotulo() + QLatin1Char(' ') + m_camposV.Item(i).Valor
                + QStringLiteral(") ");
    return r;
}

// The column belongs to m_campos. Loading, testing or opening a report replaces that collection,
// so the pointer must not be kept across those calls.
ClsColuna* ClsConsulta::GetCampo(const QString& nome)
{
    return m_campos ? m_campos->Procura(nome) : nullptr;
}

// Returns the position counted from 1, or -1 when there is none, so callers test for more than 0
// and not for a plain true.
qint16 ClsConsulta::CamposExiste(const QString& nome) const
{
    for (int i = 0; m_campos && i < m_campos->Conta(); ++i)
        if (m_campos->Item(i).Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<qint16>(i + 1);
    return -1;
}

QString ClsConsulta::SelecaoRelatorio()
{
    QString f = m_selecaoSalva;
    if (!m_formulaExtra.isEmpty())
        f += (f.isEmpty() ? QString() : QStringLiteral(" AND ")) + m_formulaExtra;
    QVariantList nenhum;
    // Variables are replaced before the typed filters are added, so a typed value that happens to
    // contain a variable's name stays as typed. nenhum stays empty, as the formula holds its
    // values as literals.
    f = SubstituiVariaveis(f, nenhum, true);
    QString filtro = ModoAvancado ? ClausulaColunas(nenhum, true) : QString();
    if (!ModoAvancado && !Assunto.isEmpty()) {
        // The parts are joined by OR and need the parentheses before the report's selection is put
        // in front with AND.
        filtro = ClausulaPesquisa(nenhum, true);
        if (!filtro.isEmpty())
            filtro = QLatin1Char('(') + filtro + QLatin1Char(')');
    }
    if (!filtro.isEmpty())
        f += (f.isEmpty() ? QString() : QStringLiteral(" AND ")) + filtro;
    return f;
}

// ---------------------------------------------------------------- saving

bool ClsConsulta::Salva()
{
    // ok() may run the whole test here and rebuild the columns that are saved below. A query with
    // errors can be saved only while it is inactive.
    if (!ok() && !Inativa) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Consulta com erros, corrija para poder ativar a consulta."),
                                 Dialogos::Icone::Critico, m_ctx.TituloPrograma);
        return false;
    }
    DBFunc& db = Principal(m_ctx);
    // The columns are replaced as a whole or not at all: a failure part-way must not leave the
    // query with half its settings.
    try {
        // Each way out before Confirma, a refused update or an exception, leaves the changes
        // unconfirmed.
        GuardaTransacao guarda(db);
        db.RemoveAll();
        db.Add(QStringLiteral("id_lista"), ID_Lista);
        db.Add(QStringLiteral("ds_consulta"), DS_Consulta, true, false, true);
        db.Add(QStringLiteral("Consulta"), m_consulta);
        db.Add(QStringLiteral("inativa"), Inativa);
        db.Add(QStringLiteral("obs"), Observacao, true, false, true);
        db.Add(QStringLiteral("TextoEmail"), TextoEmail);
        db.Add(QStringLiteral("CodigoFonteRowStyle"), CodigoFonteRowStyle);
        const QString filtro = QStringLiteral("id_consulta=") + db.LiteralInteiro(id_consulta);
        if (!db.Update(QStringLiteral("tb_Consulta"), filtro))
            return false;
        // The old columns go first, so those the query no longer returns do not stay behind. The
        // filter is the same as for the update, which keeps both on one query.
        db.Delete(QStringLiteral("tb_campo"), filtro);
        // Clears the fields of the previous row before adding its own. The value typed in a filter
        // is not among them, so it is not stored with the query.
        const auto grava = [&](const ClsColuna& c, bool origem) {
            db.RemoveAll();
            db.Add(QStringLiteral("id_consulta"), id_consulta);
            db.Add(QStringLiteral("nome"), c.Nome(), true, false, true);
            db.Add(QStringLiteral("rotulo"), c.Rotulo(), true, false, true);
            db.Add(QStringLiteral("largura"), static_cast<qint32>(c.Largura));
            db.Add(QStringLiteral("visivel"), c.Visivel);
            db.Add(QStringLiteral("alinhamento"), c.Alinhamento);
            db.Add(QStringLiteral("CampoPesquisa"), c.CampoPesquisa());
            db.Add(QStringLiteral("CampoGrafico"), c.CampoGrafico);
            db.Add(QStringLiteral("Tipo"), c.Tipo);
            db.Add(QStringLiteral("TipoFooter"), c.TipoFooter);
            if (origem) {
                db.Add(QStringLiteral("TableName"), c.TableName, true, false, true);
                db.Add(QStringLiteral("ColumnName"), c.ColumnName, true, false, true);
            }
            db.Insert(QStringLiteral("tb_campo"));
        };
        for (int i = 0; m_campos && i < m_campos->Conta(); ++i)
            grava(m_campos->Item(i), true);
        // Variables are saved without table and column, as they have no source. Their names keep
        // the "@" by which CarregaCampos tells them from result columns.
        for (int i = 0; i < m_camposV.Conta(); ++i)
            grava(m_camposV.Item(i), false);
        return guarda.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QString(), &db);
        return false;
    }
}
