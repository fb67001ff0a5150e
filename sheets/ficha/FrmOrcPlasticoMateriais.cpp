// The materials page of the plastics sheet: the bag and roll layouts of the entry fields, the
// weight and value they give, adding the material, the grid's dimension edits and Delete, and the
// re-pricing of the whole sheet from the master data ("Atualizar &Valores").
#include "sheets/ficha/FrmOrcPlastico.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/lookup/CtrlText.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// An entry box read as the number boxes read it: "1.5" is no number, never 15.
bool NumericoMP(const QLineEdit* t)
{
    return TextoDigitado::Numero(t->text()).has_value();
}

double NumeroMP(const QLineEdit* t)
{
    return TextoDigitado::Numero(t->text()).value_or(0);
}

double NumeroMP(const QVariant& v)
{
    return RuntimeVB::IsNumeric(v) ? RetornaNumero(v) : 0;
}

// The product groups whose denomination leaves the length out.
bool SemComprimento(qint64 grupo)
{
    return (grupo >= 19 && grupo <= 24) || grupo == 81;
}

} // namespace

cadastro::Linhas FrmOrcPlastico::LinhasMateriais()
{
    using namespace cadastro;
    // The three dimensions are typed; the weight and the value follow at the re-pricing.
    const auto n = &FrmOrcPlastico::ColunaNumero;
    ColunaLinhas valor = n("Par7", "Valor", 900, false);
    valor.formato = FormatoLinha::Moeda; // at CasasDecimais
    return Linhas{
        // A material whose product is gone drops out of the grid; the sums still count it.
        .nome = QStringLiteral("DBGrid2"),
        .consulta = QStringLiteral("SELECT p.Descricao, i.Par3, i.Par4, i.Par5, i.Par6, i.Par7, i.Par1, i.Auto"
                                   " FROM CadItemOrc i JOIN CadPro p ON p.Codigo = i.Par1"
                                   " WHERE i.Tipo = 'MP' AND i.NrOrc = @@filtro ORDER BY i.Auto"),
        .tabela = QStringLiteral("CadItemOrc"),
        .chave = QStringLiteral("Auto"),
        .colunas = {{.alias = QStringLiteral("Descricao"), .legenda = QString::fromUtf8("Matéria Prima"),
                     .largura = PixelsDeTwips(2000)},
                    n("Par3", "Esp.", 500, true), n("Par4", "Larg.", 500, true), n("Par5", "Com.", 500, true),
                    n("Par6", "KG", 800, false), valor,
                    {.alias = QStringLiteral("Par1"), .oculta = true},
                    {.alias = QStringLiteral("Auto"), .oculta = true}},
        .aba = QStringLiteral("TabMP"),
        .objNivel = QStringLiteral("MnAdiOrc"),
        .perguntaExclusao = QString::fromUtf8("Deseja realmente excluir esta Matéria Prima?"),
        .semSelecao = QString::fromUtf8("Selecione a Matéria Prima a ser Excluída."),
        .selecionaLinhas = true, // Delete takes the current line
    };
}

QLineEdit* FrmOrcPlastico::CampoEspessura() const
{
    // A roll takes its thickness in the field the bag uses for the length.
    return Bobina() ? Text(18) : Text(16);
}

void FrmOrcPlastico::AplicaLayoutMP(bool bobina)
{
    (bobina ? m_bobina : m_saco)->setChecked(true);
    Text(16)->setVisible(!bobina);
    if (QLabel* r = RotuloDe(QStringLiteral("Text(16)")))
        r->setVisible(!bobina);
    if (QLabel* r = RotuloDe(QStringLiteral("Text(18)")))
        r->setText(bobina ? QStringLiteral("Espessura") : QStringLiteral("Comprimento"));
    if (QLabel* r = RotuloDe(QStringLiteral("Text(19)")))
        r->setText(bobina ? QStringLiteral("Comprimento") : QStringLiteral("Peso (KG)"));
}

void FrmOrcPlastico::CalculaPeso()
{
    if (m_calculandoLinha)
        return;
    CtrlText* mp = CtrlLookup(QStringLiteral("CtrlMP"));
    if (mp->Codigo().isEmpty())
        return;
    m_calculandoLinha = true;
    const double espessura = NumericoMP(Text(16)) ? NumeroMP(Text(16)) : 0;
    if (NumericoMP(Text(17)) && NumericoMP(Text(18))) {
        const double preco = NumeroMP(mp->Campo(QStringLiteral("avista")));
        double peso = 0, valor = preco;
        if (!Bobina()) {
            peso = espessura * NumeroMP(Text(17)) * NumeroMP(Text(18)) / 1000000;
            valor = peso * preco;
        }
        Text(19)->setText(RuntimeVB::CStr(peso));
        Text(20)->setText(FormataCasas(RuntimeVB::ArredondaAfastado(valor, Contexto().CasasDecimais)));
    }
    m_calculandoLinha = false;
}

void FrmOrcPlastico::DeixaEntradaMP(QLineEdit* campo)
{
    if (!NumericoMP(campo))
        campo->setText(QStringLiteral("1"));
}

bool FrmOrcPlastico::Add_MP()
{
    ContextoSistema& ctx = Contexto();
    CtrlText* mp = CtrlLookup(QStringLiteral("CtrlMP"));
    if (mp->Codigo().isEmpty())
        return false;
    const auto aviso = [&ctx](const QString& texto, QWidget* foco) {
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        foco->setFocus();
        return false;
    };
    const bool bobina = Bobina();
    if (!NumericoMP(CampoEspessura()))
        return aviso(QStringLiteral("O Campo Espessura precisa ser preenchido."), CampoEspessura());
    if (!NumericoMP(Text(17)))
        return aviso(QStringLiteral("O Campo Largura precisa ser preenchido."), Text(17));
    if (!bobina && !NumericoMP(Text(18)))
        return aviso(QStringLiteral("O Campo Comprimento precisa ser preenchido."), Text(18));
    CalculaPeso();
    const double espessura = NumeroMP(CampoEspessura()), largura = NumeroMP(Text(17));
    const double comprimento = bobina ? 0 : NumeroMP(Text(18));
    const double peso = bobina ? 1 : espessura * largura * comprimento / 1000000;
    const QVariantMap linha{{QStringLiteral("tipo"), QStringLiteral("MP")},
                            {QStringLiteral("nrorc"), NrFicha()},
                            {QStringLiteral("par1"), mp->Codigo()},
                            {QStringLiteral("par2"), bobina ? 1 : 0},
                            {QStringLiteral("par3"), espessura},
                            {QStringLiteral("par4"), largura},
                            {QStringLiteral("par5"), comprimento},
                            {QStringLiteral("par6"), peso},
                            {QStringLiteral("par7"), NumeroMP(Text(20))},
                            {QStringLiteral("par8"), NumeroMP(mp->Campo(QStringLiteral("avista")))}};
    if (!m_blocoMP->AdicionaLinha(linha))
        return false;
    ExecutaHook(1);
    mp->setFocus();
    mp->Clear();
    for (int i = 16; i <= 20; ++i)
        Text(i)->clear();
    SomaMP();
    SomaPT();
    TotalGeral();
    return true;
}

QString FrmOrcPlastico::DenominacaoMP(int linha, const cadastro::CelulaLinhas& c) const
{
    // The product group's description, then width x length x thickness (the groups that leave the
    // length out: width x thickness).
    const auto texto = [&](const char* campo) {
        const QString alias = QLatin1String(campo);
        return RuntimeVB::CStr(alias.compare(c.coluna, Qt::CaseInsensitive) == 0 ? c.valor
                                                                                  : m_blocoMP->Modelo()->Valor(linha, alias));
    };
    CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlProAca"));
    QString denominacao = grupo->Descricao() + QLatin1Char(' ') + texto("Par4") + QLatin1Char('x');
    if (!SemComprimento(static_cast<qint64>(RetornaNumero(grupo->Codigo()))))
        denominacao += texto("Par5") + QLatin1Char('x');
    return denominacao + texto("Par3");
}

// ---- Re-pricing ----------------------------------------------------------------------------------

bool FrmOrcPlastico::AtualizaValores(bool Perguntar)
{
    ContextoSistema& ctx = Contexto();
    if (Perguntar
        && ctx.dialogos->MsgBox(QStringLiteral("Deseja Realmente Atualizar Valores?"), Dialogos::Botoes::SimNao,
                                Dialogos::Icone::Pergunta, ctx.TituloPrograma, Dialogos::Resposta::Nao)
            != Dialogos::Resposta::Sim)
        return false;
    DBFunc& db = Banco();
    const qint32 nr = NrFicha();
    const int casas = ctx.CasasDecimais;
    bool feito = false;
    try {
        if (db.RecordCount(QStringLiteral("cadficha"), QStringLiteral("nrorc = ") + db.LiteralInteiro(nr)) == 0)
            return false;
        // The kits' prices change for the whole installation: only with the material register's right.
        const bool kits = PodeModificar(QStringLiteral("mnMat"));
        if (!kits)
            Informa(QStringLiteral("Você não tem permissão para modificar!"));
        Ampulheta ampulheta;
        GuardaTransacao transacao(db);
        if (kits) {
            // Sum of component price / 100 x quantity, to four places halving to even, for every
            // kit whose components are found; only prices that change are written and logged.
            // The sum is taken in ten-thousandths at once (price x quantity x 100, exact in
            // decimal). The codes are case-insensitive, and comparing two folds both at every
            // comparison: a kit line finds its component and its kit by the code as spelled
            // (plain bytes, hashed once a row), and only a code spelled otherwise is looked up
            // without regard to case. Codes are unique without regard to case, so both find the
            // same row. The kits that change are picked in one pass over CadPro, and the update
            // finds them by their code as stored. The planner cannot tell how seldom a code is
            // spelled otherwise, so it prices the look-ups as if every line made one, and that
            // guess would have the statement compiled to machine code, which takes seconds: no
            // JIT for the rest of this transaction.
            db.ExecutaInstrucao(QStringLiteral("SET LOCAL jit = off")).ValorOuLanca();
            const QVector<QVector<QVariant>> mudados = db.ConsultaLinhas(QStringLiteral(
                "WITH linha AS (SELECT k.produto::text COLLATE \"C\" AS kit, k.quant, CASE WHEN c.cod IS NOT NULL"
                " THEN c.preco ELSE (SELECT coalesce(d.avista, 0)::numeric FROM cadpro d WHERE d.codigo = "
                "k.produtobase)"
                " END AS preco FROM cadkit k LEFT JOIN (SELECT codigo::text COLLATE \"C\" AS cod,"
                " coalesce(avista, 0)::numeric AS preco FROM cadpro) c ON c.cod = k.produtobase::text COLLATE \"C\"),"
                " parcial AS (SELECT kit, sum(preco * coalesce(quant, 0)) AS s FROM linha WHERE preco IS NOT NULL"
                " GROUP BY kit),"
                " kit AS (SELECT coalesce(p.cod, (SELECT d.codigo::text COLLATE \"C\" FROM cadpro d"
                " WHERE d.codigo = x.kit::citext COLLATE \"default\")) AS cod, x.s FROM parcial x LEFT JOIN (SELECT "
                "codigo::text"
                " COLLATE \"C\" AS cod FROM cadpro) p ON p.cod = x.kit),"
                " soma AS (SELECT cod, sum(s) * 100 AS s FROM kit WHERE cod IS NOT NULL GROUP BY cod),"
                " novo AS MATERIALIZED (SELECT x.cod, x.antigo, x.v FROM (SELECT s.cod, p.avista AS antigo,"
                " ((floor(s.s) + CASE WHEN s.s - floor(s.s) > 0.5 THEN 1 WHEN s.s - floor(s.s) < 0.5 THEN 0"
                " ELSE abs(floor(s.s) % 2) END) / 10000)::float8 AS v"
                " FROM soma s JOIN cadpro p ON p.codigo::text COLLATE \"C\" = s.cod WHERE p.tipoproduto = 8) x"
                " WHERE x.antigo IS DISTINCT FROM x.v),"
                " mudou AS (UPDATE cadpro p SET avista = n.v FROM novo n WHERE p.codigo::text COLLATE \"C\" = n.cod"
                " AND p.avista IS DISTINCT FROM n.v RETURNING p.codigo, n.antigo, n.v)"
                " SELECT codigo, antigo, v FROM mudou"));
            QVector<LogAlteracao> log;
            log.reserve(mudados.size());
            for (const auto& m : mudados)
                log.append({RuntimeVB::TextoDe(m.value(0)), {{QStringLiteral("Avista"), m.value(1), m.value(2)}}});
            if (!log.isEmpty())
                GravaLogAlteracaoLote(db, QStringLiteral("FrmOrcPlastico"), log);
        }
        const auto grava = [&db](const QVariant& chave, const QVariant& par6, double par7, double par8) {
            if (par6.isValid())
                db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par6 = ?, par7 = ?, par8 = ? WHERE auto = ?"),
                                    {par6, par7, par8, chave})
                    .ValorOuLanca();
            else
                db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par7 = ?, par8 = ? WHERE auto = ?"),
                                    {par7, par8, chave})
                    .ValorOuLanca();
        };
        // Operations: the chosen hour-value option when it still exists, else the workstation's
        // hour value; pieces per lot and operations per hour of 0 count as 1, as entry does.
        for (const auto& l : db.ConsultaLinhas(
                 QStringLiteral("SELECT i.auto, i.par2, i.par3, i.par4, i.par5, CASE WHEN v.auto IS NOT NULL THEN"
                                " v.custo ELSE p.custo END FROM caditemorc i JOIN cadposto p ON p.codigo = i.par1"
                                " LEFT JOIN cadpostoval v ON i.par9 IS NOT NULL AND v.auto = i.par9"
                                " WHERE i.nrorc = ? AND i.tipo = 'PT'"),
                 {nr})) {
            const double npl = NumeroMP(l.value(2)) == 0 ? 1 : NumeroMP(l.value(2));
            const double noh = NumeroMP(l.value(4)) == 0 ? 1 : NumeroMP(l.value(4));
            const double custo = NumeroMP(l.value(5));
            const double tempo = 60 * NumeroMP(l.value(3)) / noh + NumeroMP(l.value(1)) / npl;
            grava(l.value(0), tempo, RuntimeVB::ArredondaAfastado(custo * tempo / 60, casas), custo);
        }
        for (const auto& l : db.ConsultaLinhas(
                 QStringLiteral("SELECT i.auto, i.par3, i.par4, i.par5, p.avista FROM caditemorc i JOIN cadpro p"
                                " ON p.codigo = i.par1 WHERE i.nrorc = ? AND i.tipo = 'MP'"),
                 {nr})) {
            const double preco = NumeroMP(l.value(4));
            if (NumeroMP(l.value(3)) == 0) {
                grava(l.value(0), QVariant(), preco, preco);
                continue;
            }
            const double peso = RuntimeVB::ArredondaAfastado(
                NumeroMP(l.value(1)) * NumeroMP(l.value(2)) * NumeroMP(l.value(3)) / 1000000, casas);
            grava(l.value(0), peso, RuntimeVB::ArredondaAfastado(preco * peso, casas), preco);
        }
        if (!Ligado("CalcTratOrc")) {
            const bool arredonda = Ligado("OrcArredon");
            for (const auto& l : db.ConsultaLinhas(
                     QStringLiteral(
                         "SELECT i.auto, i.par3, i.par4, i.par5, t.valorvenda FROM caditemorc i JOIN cadtrat t"
                         " ON t.codigo = i.par2 WHERE i.nrorc = ? AND i.tipo = 'TT'"),
                     {nr})) {
                const double preco = NumeroMP(l.value(4));
                double area = NumeroMP(l.value(1)) * NumeroMP(l.value(2)) * NumeroMP(l.value(3)) / 1000000;
                if (arredonda)
                    area = RuntimeVB::ArredondaAfastado(area, casas);
                grava(l.value(0), area, RuntimeVB::ArredondaAfastado(preco * area, casas), preco);
            }
        }
        for (const auto& l : db.ConsultaLinhas(
                 QStringLiteral("SELECT i.auto, i.par3, p.avista FROM caditemorc i JOIN cadpro p ON p.codigo = i.par1"
                                " WHERE i.nrorc = ? AND i.tipo = 'AG'"),
                 {nr})) {
            const double preco = NumeroMP(l.value(2));
            grava(l.value(0), QVariant(), RuntimeVB::ArredondaAfastado(preco * NumeroMP(l.value(1)), casas), preco);
        }
        transacao.Confirma();
        feito = true;
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmOrcPlastico.CmdAtu_Click"), &db);
    }
    if (Perguntar) {
        AtualizaPosto();
        AtualizaMP();
        SomaTrat();
        SomaAgre();
        TotalGeral();
    }
    return feito;
}
