#include "sheets/gabaritos/SementesGabaritos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/script/clsScript.h"

#include <QFile>
#include <QSet>
#include <optional>

namespace {

// A label or editor rectangle in twips (left, top, width, height).
struct Retangulo {
    double l, t, w, h;
};

struct Campo {
    int ordem;
    const char* name;
    const char* descricao;
    int tipo;
    bool obrigatoria, visivel, ativado;
    const char* campo; // nullptr: display only
    std::optional<Retangulo> rotulo, editor;
    bool inativo = false;
};

struct Gabarito {
    int id;
    const char* descricao;
    const char* tabela;
    const char* campoFiltro;
    Retangulo retangulo;
    QVector<Campo> campos;
    bool camposSoComGabarito = false; // fields only in the run that writes the template
    const char* campoScript = nullptr; // the field whose script computes the line
};

constexpr Retangulo R(double l, double t, double w, double h)
{
    return {l, t, w, h};
}
const std::nullopt_t X = std::nullopt;

// clang-format off
const Gabarito kPosto{-1, "Formula Posto de Trabalho", "CadItemOrc", "Auto", R(4815, 105, 4650, 4215), {
    {1, "TxtSetup", "Setup(min.):", 6, 1, 1, 1, "Par2", R(128, 320, 840, 195), R(128, 576, 960, 285)},
    {2, "TxtPCLote", "Nr. Pç/Lote:", 6, 1, 1, 1, "Par3", R(1155, 315, 885, 195), R(1152, 576, 1088, 285)},
    {5, "TxtVlrHora", "Valor Hora:", 7, 1, 1, 1, "Par8", R(5184, 320, 795, 195), R(5184, 576, 960, 285)},
    {6, "TxtTpPC", "Tempo Peça(min):", 6, 1, 1, 1, "Par6", R(2310, 315, 1290, 195), R(2304, 576, 1408, 285)},
    {7, "TxtVlrUni", "Valor Unitário:", 7, 1, 1, 1, "Par7", R(6208, 320, 990, 195), R(6208, 576, 1152, 285)},
    {8, "TxtPosto", "Posto", 2, 1, 0, 1, "Par1", X, X},
    {9, "TxtTipo", "Tipo", 2, 1, 0, 1, "Tipo", X, X},
    {10, "TxtNrOrc", "NrOrc", 6, 1, 0, 1, "NrOrc", X, X},
    {11, "TxtOrdem", "Ordem", 6, 1, 0, 1, "Par10", X, X},
    {12, "TxtAutoPostoVal", "CustoDifenciado", 5, 0, 0, 1, "Par9", X, X},
    {13, "TxtTempoProg", "Tempo Prog.(min):", 6, 0, 1, 0, nullptr, R(3776, 320, 1290, 195), R(3776, 576, 1344, 285)},
}, true, "TxtVlrUni"};

const Gabarito kChapa{-2, "Custo Chapa", "CadItemOrc", "Auto", R(6765, 135, 4275, 5160), {
    {1, "TxtEsp", "Espessura:", 6, 1, 1, 0, "Par3", R(135, 255, 780, 195), R(128, 512, 1815, 285)},
    {2, "TxtPeso", "Peso (Kg):", 6, 0, 1, 0, "Par6", R(1980, 255, 735, 195), R(1984, 512, 1815, 285)},
    {3, "TxtLargura", "Largura:", 6, 1, 1, 1, "Par4", R(128, 896, 585, 195), R(128, 1152, 1815, 285)},
    {4, "TxtVlrUnit", "Valor Unitário:", 7, 0, 1, 1, "Par7", R(1980, 900, 990, 195), R(1984, 1152, 1815, 285)},
    {5, "TxtComprimento", "Comprimento:", 6, 1, 1, 1, "Par5", R(135, 1530, 960, 195), R(128, 1792, 1815, 285)},
    {7, "TxtTipo", "Tipo", 2, 1, 0, 1, "Tipo", X, X},
    {8, "TxtNrOrc", "NrOrc", 6, 1, 0, 1, "NrOrc", X, X},
    {9, "TxtPar2", "Par2", 6, 1, 0, 1, "Par2", X, X},
    {10, "TxtCodMP", "CodMP", 2, 1, 0, 1, "Par1", X, X},
    {11, "TxtVlrMP", "VlrMP", 6, 1, 0, 1, "Par8", X, X},
}, true, "TxtVlrUnit"};

const Gabarito kPerfil{-3, "Custo Perfil", "CadItemOrc", "Auto", R(6690, 165, 4605, 5955), {
    {1, "TxtComprimento", "Comprimento:", 6, 1, 1, 1, "Par5", R(135, 255, 960, 195), R(128, 512, 1815, 285)},
    {2, "TxtVlrUnit", "Valor Unitário:", 7, 0, 1, 1, "Par7", R(1980, 255, 990, 195), R(1984, 512, 1815, 285)},
    {3, "TxtQtdPC", "Qtd. Peças p/ Tubo:", 6, 0, 1, 0, nullptr, R(135, 900, 1470, 195), R(128, 1152, 1815, 285)},
    {4, "TxtPar2", "Par2(Tipo)", 6, 0, 0, 1, "Par2", X, X},
    {5, "TxtTipo", "Tipo", 2, 0, 0, 1, "Tipo", X, X},
    {6, "TxtNrOrc", "NrOrc", 6, 0, 0, 1, "NrOrc", X, X},
    {7, "TxtCodMP", "CodMP", 2, 0, 0, 1, "Par1", X, X},
    {8, "TxtVlrMP", "VlrMP", 6, 0, 0, 1, "Par8", X, X},
    {9, "TxtPar3", "Par3", 6, 0, 0, 1, "Par3", X, X},
    {10, "TxtPar4", "Par4", 6, 0, 0, 1, "Par4", X, X},
    {11, "TxtPar6", "Par6", 6, 0, 0, 1, "Par6", X, X},
}, false, "TxtVlrUnit"};

const Gabarito kPerfilDiametro{-8, "Custo Perfil Diametro Peso", "CadItemOrc", "Auto", R(6735, 60, 9000, 7995), {
    {1, "TxtComprimento", "Comprimento:", 6, 1, 1, 1, "Par5", R(135, 255, 960, 195), R(128, 512, 1815, 285)},
    {2, "TxtVlrUnit", "Valor Unitário:", 7, 0, 1, 0, "Par7", R(1984, 1536, 990, 195), R(1984, 1792, 1815, 285)},
    {4, "TxtPar2", "Par2(Tipo)", 6, 0, 0, 1, "Par2", X, X},
    {5, "TxtTipo", "Tipo", 2, 0, 0, 1, "Tipo", X, X},
    {6, "TxtNrOrc", "NrOrc", 6, 0, 0, 1, "NrOrc", X, X},
    {7, "TxtCodMP", "CodMP", 2, 0, 0, 1, "Par1", X, X},
    {8, "TxtVlrMP", "Valor do KG", 6, 0, 1, 0, "Par8", R(1984, 896, 420, 195), R(1984, 1152, 1815, 285)},
    {9, "TxtDiametro1", "Diametro 1:", 6, 0, 1, 0, "Par3", R(135, 900, 765, 195), R(128, 1152, 1815, 285)},
    {10, "TxtDiametro2", "Diametro 2:", 6, 0, 1, 0, "Par4", R(135, 1530, 810, 195), R(128, 1792, 1815, 285)},
    {11, "TxtPeso", "Peso (KG):", 6, 0, 1, 0, "Par6", R(1984, 256, 720, 195), R(1984, 512, 1815, 285)},
}, false, "TxtVlrUnit"};

const Gabarito kPerfilPeso{-12, "Custo Perfil Peso", "CadItemOrc", "Auto", R(6735, 60, 9000, 7995), {
    {1, "TxtComprimento", "Comprimento:", 6, 1, 1, 1, "Par5", R(135, 255, 960, 195), R(128, 512, 1815, 285)},
    {2, "TxtVlrUnit", "Valor Unitário:", 7, 0, 1, 0, "Par7", R(1984, 896, 990, 195), R(1984, 1152, 1815, 285)},
    {4, "TxtPar2", "Par2(Tipo)", 6, 0, 0, 1, "Par2", X, X},
    {5, "TxtTipo", "Tipo", 2, 0, 0, 1, "Tipo", X, X},
    {6, "TxtNrOrc", "NrOrc", 6, 0, 0, 1, "NrOrc", X, X},
    {7, "TxtCodMP", "CodMP", 2, 0, 0, 1, "Par1", X, X},
    {8, "TxtVlrMP", "Valor do KG", 6, 0, 1, 0, "Par8", R(1984, 256, 855, 195), R(1984, 512, 1815, 285)},
    {11, "TxtPeso", "Peso (KG):", 6, 0, 1, 0, "Par6", R(128, 896, 765, 195), R(128, 1152, 1815, 285)},
}, false, "TxtVlrUnit"};

const Gabarito kBloco{-14, "Custo Bloco Peso", "CadItemOrc", "Auto", R(6735, 60, 9000, 7995), {
    {1, "TxtEsp", "Espessura/Altura:", 6, 1, 1, 1, "Par3", R(135, 255, 1260, 195), R(128, 512, 1280, 285)},
    {2, "TxtPeso", "Peso (Kg):", 6, 0, 1, 0, "Par6", R(4352, 256, 735, 195), R(4352, 512, 1280, 285)},
    {3, "TxtLargura", "Largura:", 6, 1, 1, 1, "Par4", R(1536, 256, 585, 195), R(1536, 512, 1280, 285)},
    {4, "TxtVlrUnit", "Valor Unitário:", 7, 0, 1, 1, "Par7", R(5760, 256, 990, 195), R(5760, 512, 1280, 285)},
    {5, "TxtComprimento", "Comprimento:", 6, 1, 1, 1, "Par5", R(2944, 256, 960, 195), R(2944, 512, 1280, 285)},
    {7, "TxtTipo", "Tipo", 2, 1, 0, 0, "Tipo", X, X},
    {8, "TxtNrOrc", "NrOrc", 6, 1, 0, 0, "NrOrc", X, X},
    {9, "TxtPar2", "Par2", 6, 1, 0, 0, "Par2", X, X},
    {10, "TxtCodMP", "CodMP", 2, 1, 0, 0, "Par1", X, X},
    {11, "TxtVlrMP", "VlrMP", 6, 1, 0, 0, "Par8", X, X},
    {12, "TxtCoe", "Coeficiente", 6, 1, 0, 0, "Par9", X, X},
}, false, "TxtVlrUnit"};

const Gabarito kTerceiros{-4, "Custo serviço de terceiros", "CadItemOrc", "Auto", R(6645, 195, 4635, 6780), {
    {1, "TxtLargura", "Largura (mm):", 6, 1, 1, 1, "Par3", R(135, 255, 960, 195), R(128, 512, 1815, 285)},
    {2, "TxtArea", "Área (m²):", 6, 0, 1, 0, "Par6", R(1980, 255, 630, 195), R(1984, 512, 1815, 285)},
    {3, "TxtComprimento", "Comprimento (mm):", 6, 1, 1, 1, "Par4", R(128, 896, 1335, 195), R(128, 1152, 1815, 285)},
    {4, "TxtVlrUnit", "Valor Unitário:", 7, 0, 1, 1, "Par7", R(1980, 900, 990, 195), R(1984, 1152, 1815, 285)},
    {5, "TxtNrSup", "Nr. Superficies:", 6, 1, 1, 1, "Par5", R(150, 1500, 315, 195), R(128, 1728, 1815, 285)},
    {6, "TxtVlrTrat", "VlrTrat", 6, 0, 0, 1, "Par8", X, X},
    {7, "TxtTipo", "Tipo", 2, 1, 0, 1, "Tipo", X, X},
    {8, "TxtCodTrat", "CodTrat", 6, 1, 0, 1, "Par2", X, X},
    {9, "TxtNrOrc", "NrOrc", 6, 1, 0, 1, "NrOrc", X, X},
    {10, "TxtUnidade", "Unidade", 2, 0, 0, 1, "Par1", X, X},
}, false, "TxtVlrUnit"};

QVector<Campo> CamposAgregados(const char* nomeCodigo, const char* descricaoCodigo)
{
    return {
        {1, "TxtQtd", "Quantidade:", 6, 1, 1, 1, "Par3", R(128, 256, 315, 195), R(128, 512, 1815, 285)},
        {2, "TxtVlrUnit", "Valor Unitário:", 6, 0, 1, 0, "Par8", R(1980, 255, 990, 195), R(1984, 512, 1815, 285)},
        {3, "TxtVlrTotal", "Valor Total:", 7, 0, 1, 1, "Par7", R(135, 900, 810, 195), R(128, 1152, 1815, 285)},
        {4, nomeCodigo, descricaoCodigo, 2, 0, 0, 1, "Par1", X, X},
        {5, "TxtTipo", "Tipo", 2, 0, 0, 1, "Tipo", X, X},
        {6, "TxtNrOrc", "NrOrc", 6, 0, 0, 1, "NrOrc", X, X},
    };
}

const Gabarito kAgregados{-5, "Custo Agregados", "CadItemOrc", "Auto", R(6630, 120, 4620, 6810),
                          CamposAgregados("TxtCodAgre", "CodAgre"), false, "TxtVlrTotal"};
const Gabarito kInsumos{-6, "Custo Insumos", "CadItemOrc", "Auto", R(6630, 120, 4620, 6810),
                        CamposAgregados("TxtCodIN", "CodIN"), false, "TxtVlrTotal"};

const Gabarito kComponentes{-10, "Custo Componentes", "CadProjetoOrc", "ID_ProOrc", R(6630, 120, 4620, 6810), {
    {1, "TxtQtd", "Quantidade:", 6, 1, 1, 1, "Quant", R(128, 256, 315, 195), R(128, 512, 1815, 285), true},
}};

const Gabarito kAgregadosPosicao{-7, "Agregados da Posição", "CadOSItem", "Auto", R(6630, 120, 4620, 6810), {
    {1, "TxtCodigo", "Codigo", 7, 1, 0, 1, "Codigo", X, X},
    {2, "TxtTipoProduto", "TipoProduto", 6, 1, 0, 1, "TipoProduto", X, X},
    {3, "TxtQtd", "Quantidade", 6, 1, 1, 1, "Quant", R(128, 320, 825, 195), R(128, 576, 1000, 285)},
    {4, "TxtAutoPos", "AutoPos", 6, 1, 0, 1, "AutoPos", X, X},
    {5, "TxtValor", "Valor", 5, 1, 0, 1, "Valor", X, X},
}, false, "TxtCodigo"};

const Gabarito kServicoPosicao{-9, "Serviço da Posição", "CadSeq", "Auto", R(7035, 450, 9555, 3570), {
    {1, "TxtCodTrat", "CodTrat", 7, 1, 0, 1, "CodTrat", X, X},
    {2, "TxtQtd", "Quantidade", 6, 1, 1, 1, "Qtd", R(195, 315, 825, 195), R(192, 576, 1200, 320)},
    {3, "TxtCusto", "Custo", 6, 1, 1, 0, "Custo", R(1408, 320, 405, 195), R(1408, 576, 1200, 285)},
    {4, "TxtVlrUnit", "Valor Unitário", 6, 1, 1, 0, "VlrUnit", R(3840, 320, 945, 195), R(3840, 576, 1200, 285)},
    {5, "TxtUnidade", "Unidade", 2, 1, 1, 0, nullptr, R(2624, 320, 600, 195), R(2624, 576, 1200, 285)},
}, false, "TxtCodTrat"};

const Gabarito kObsApontamento{-11, "Observação do Apontamento", "CadExe", "Auto", R(6675, -90, 6165, 4935), {
    {1, "TxtObsPadrao", "Observação", 9, 0, 1, 1, "Obs", R(128, 384, 870, 195), R(128, 256, 5415, 2855)},
}};
// clang-format on

ErroSistema ErroSemente(const QString& onde, const QString& descricao)
{
    return ErroSistema(ErroSistema::E_FAIL, descricao, QStringLiteral("CriaObjetosBanco - ") + onde);
}

// The data-access object raises inside the unit; a refused statement outside one comes back here.
template <typename R>
void Exige(const ResultadoBanco<R>& r, const QString& onde)
{
    if (!r)
        throw ErroSistema(r.Erro().Numero, r.Erro().Descricao, QStringLiteral("CriaObjetosBanco - ") + onde,
                          r.Erro().EstadoSql);
}

// Written scripts go into the script host's cache once the unit is committed.
struct Escritos {
    QVector<QPair<int, QString>> scripts;
};

void TravaTabelas(DBFunc& db)
{
    Exige(db.ExecutaInstrucao(QStringLiteral("LOCK TABLE cadgabarito, cadcampo, cadscript IN SHARE ROW EXCLUSIVE MODE"),
                              {}, false),
          QStringLiteral("CadGabarito"));
}

bool ScriptExiste(DBFunc& db, int id)
{
    const auto r = db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadscript WHERE id_script = ? LIMIT 1"), {id}, false);
    Exige(r, QStringLiteral("CadScript"));
    return !r.Valor().isNull();
}

void InsereScript(DBFunc& db, int id, const QString& recurso, Escritos& escritos)
{
    if (ScriptExiste(db, id))
        return;
    const QString fonte = SementesGabaritos::TextoScript(recurso);
    if (fonte.isEmpty())
        throw ErroSemente(QStringLiteral("CadScript"), QStringLiteral("Texto do script %1 não encontrado").arg(recurso));
    Exige(db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadscript (id_script, fonte) VALUES (?, ?)"), {id, fonte},
                              false),
          QStringLiteral("CadScript"));
    escritos.scripts.append({id, fonte});
}

// Hook scripts by their ids, those missing in one statement in the list's order.
void InsereScriptsDaLista(DBFunc& db, const QVector<int>& ids, Escritos& escritos)
{
    if (ids.isEmpty())
        return;
    QStringList lista;
    for (int id : ids)
        lista << db.LiteralInteiro(id);
    const auto existentes = db.ConsultaRecordset(
        QStringLiteral("SELECT id_script FROM cadscript WHERE id_script IN (%1)").arg(lista.join(QLatin1Char(','))), {},
        false);
    Exige(existentes, QStringLiteral("CadScript"));
    QSet<int> tem;
    for (const auto& l : existentes.Valor()->Linhas())
        tem.insert(l.at(0).toInt());
    QStringList linhas;
    QVariantList valores;
    QVector<QPair<int, QString>> novos;
    for (int id : ids) {
        if (tem.contains(id))
            continue;
        tem.insert(id);
        const QString fonte = SementesGabaritos::TextoScript(QString::number(id));
        if (fonte.isEmpty())
            throw ErroSemente(QStringLiteral("CadScript"), QStringLiteral("Texto do script %1 não encontrado").arg(id));
        linhas << QStringLiteral("(?, ?)");
        valores << id << fonte;
        novos.append({id, fonte});
    }
    if (linhas.isEmpty())
        return;
    Exige(db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadscript (id_script, fonte) VALUES ") + linhas.join(QStringLiteral(", ")),
                              valores, false),
          QStringLiteral("CadScript"));
    escritos.scripts += novos;
}

QVariant Real(const std::optional<Retangulo>& r, double Retangulo::*membro)
{
    return r ? QVariant(r.value().*membro) : QVariant(QMetaType(QMetaType::Double));
}

// The template and its missing fields; true when the template row was written in this run.
void InsereGabarito(DBFunc& db, const Gabarito& g, Escritos& escritos)
{
    const QString onde = QStringLiteral("CadGabarito %1").arg(g.id);
    const auto existe = db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadgabarito WHERE auto = ?"), {g.id}, false);
    Exige(existe, onde);
    const bool novo = existe.Valor().isNull();
    if (novo)
        Exige(db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadgabarito (auto, descricao, left1, top1, width1, height1, "
                                                 "tabela, campofiltro, tipogabarito) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                                  {g.id, QString::fromUtf8(g.descricao), g.retangulo.l, g.retangulo.t, g.retangulo.w,
                                   g.retangulo.h, QString::fromUtf8(g.tabela), QString::fromUtf8(g.campoFiltro)},
                                  false),
              onde);
    if (novo || !g.camposSoComGabarito) {
        // The fields the template lacks, by name (the names compare without regard to case), in
        // the list's order, in one statement: a name listed twice goes in once, the first time.
        QSet<QString> tem;
        {
            const auto nomes = db.ConsultaRecordset(QStringLiteral("SELECT lower(name) FROM cadcampo WHERE "
                                                                   "autogabarito = ? AND name IS NOT NULL"),
                                                    {g.id}, false);
            Exige(nomes, onde);
            for (const auto& l : nomes.Valor()->Linhas())
                tem.insert(l.at(0).toString());
        }
        QStringList linhas;
        QVariantList valores;
        for (const Campo& c : g.campos) {
            const QString nome = QString::fromUtf8(c.name);
            if (tem.contains(nome.toLower()))
                continue;
            tem.insert(nome.toLower());
            const QVariant campo = c.campo ? QVariant(QString::fromUtf8(c.campo)) : QVariant(QMetaType(QMetaType::QString));
            linhas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            valores << g.id << c.ordem << nome << QString::fromUtf8(c.descricao) << c.tipo << (c.obrigatoria ? 1 : 0)
                    << (c.visivel ? 1 : 0) << (c.ativado ? 1 : 0) << (c.inativo ? 1 : 0) << campo
                    << Real(c.rotulo, &Retangulo::l) << Real(c.rotulo, &Retangulo::t) << Real(c.rotulo, &Retangulo::w)
                    << Real(c.rotulo, &Retangulo::h) << Real(c.editor, &Retangulo::l) << Real(c.editor, &Retangulo::t)
                    << Real(c.editor, &Retangulo::w) << Real(c.editor, &Retangulo::h);
        }
        if (!linhas.isEmpty())
            Exige(db.ExecutaInstrucao(
                      QStringLiteral("INSERT INTO cadcampo (autogabarito, ordem, name, descricao, tiporesposta, "
                                     "obrigatoria, visivel, ativado, inativo, campo, left1, top1, width1, height1, "
                                     "left2, top2, width2, height2) VALUES ")
                          + linhas.join(QStringLiteral(", ")),
                      valores, false),
                  onde);
    }
    // The field script takes its id from the existing field; without the field there is none.
    if (g.campoScript) {
        const auto autoCampo = db.ConsultaValor(
            QStringLiteral("SELECT auto FROM cadcampo WHERE autogabarito = ? AND name = ? ORDER BY ordem, auto LIMIT 1"),
            {g.id, QString::fromUtf8(g.campoScript)}, false);
        Exige(autoCampo, onde);
        if (!autoCampo.Valor().isNull())
            InsereScript(db, autoCampo.Valor().toInt() + 100000,
                         SementesGabaritos::NomeScriptCampo(g.id, QString::fromUtf8(g.campoScript)), escritos);
    }
}

// One entry: its templates in order, then its hook scripts, in one locked unit.
void Semente(DBFunc& db, const QVector<const Gabarito*>& gabaritos, const QVector<int>& scripts)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    Escritos escritos;
    {
        GuardaTransacao unidade(db);
        TravaTabelas(db);
        for (const Gabarito* g : gabaritos)
            InsereGabarito(db, *g, escritos);
        InsereScriptsDaLista(db, scripts, escritos);
        if (!unidade.Confirma())
            throw ErroSemente(QStringLiteral("CadGabarito"), QStringLiteral("A gravação dos gabaritos foi recusada"));
    }
    clsScript host(&db.Contexto());
    for (const auto& [id, fonte] : escritos.scripts)
        host.GuardaNoCache(id, fonte);
}

} // namespace

namespace SementesGabaritos {

QString TextoScript(const QString& nome)
{
    QFile f(QStringLiteral(":/sheets/scripts/%1.vbs").arg(nome));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString NomeScriptCampo(int gabarito, const QString& campo)
{
    return QStringLiteral("g%1_%2").arg(-gabarito).arg(campo);
}

void InsereTiposResposta(DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo || !db.TabelaExiste(QStringLiteral("TipoResposta")))
        return;
    GuardaTransacao unidade(db);
    Exige(db.ExecutaInstrucao(QStringLiteral("LOCK TABLE tiporesposta IN SHARE ROW EXCLUSIVE MODE"), {}, false),
          QStringLiteral("TipoResposta"));
    Exige(db.ExecutaInstrucao(QStringLiteral(
                                  "INSERT INTO tiporesposta (codigo, descricao) SELECT t.codigo, t.descricao "
                                  "FROM (VALUES (1, 'Sim/Não'), (2, 'Texto'), (3, 'Data'), (4, 'Hora'), (5, 'Valor'), "
                                  "(6, 'Numérico'), (7, 'Formula'), (8, 'Busca'), (9, 'TextoMAX'), (10, 'Rotina')) "
                                  "AS t (codigo, descricao) "
                                  "WHERE NOT EXISTS (SELECT 1 FROM tiporesposta x WHERE x.codigo = t.codigo) "
                                  "ORDER BY t.codigo"),
                              {}, false),
          QStringLiteral("TipoResposta"));
    if (!unidade.Confirma())
        throw ErroSemente(QStringLiteral("TipoResposta"), QStringLiteral("A gravação dos tipos de resposta foi recusada"));
}

void InsereScripts(DBFunc& db, const QVector<int>& ids)
{
    Semente(db, {}, ids);
}

void InsereGabaritoPosto(DBFunc& db) { Semente(db, {&kPosto}, {2, 4, 20}); }
void InsereGabaritosMaterial(DBFunc& db)
{
    Semente(db, {&kChapa, &kPerfil, &kPerfilDiametro, &kPerfilPeso, &kBloco}, {5, 6, 21});
}
void InsereGabaritoTerceiros(DBFunc& db) { Semente(db, {&kTerceiros}, {8, 7, 22}); }
void InsereGabaritoAgregados(DBFunc& db) { Semente(db, {&kAgregados}, {10, 9, 23}); }
void InsereGabaritoComponentes(DBFunc& db) { Semente(db, {&kComponentes}, {}); }
void InsereGabaritoInsumos(DBFunc& db) { Semente(db, {&kInsumos}, {19, 18, 24}); }
void InsereGabaritoAgregadosPosicao(DBFunc& db) { Semente(db, {&kAgregadosPosicao}, {2061, 2060}); }
void InsereGabaritoServicoPosicao(DBFunc& db) { Semente(db, {&kServicoPosicao}, {}); }
void InsereGabaritoObsApontamento(DBFunc& db) { Semente(db, {&kObsApontamento}, {}); }

} // namespace SementesGabaritos
