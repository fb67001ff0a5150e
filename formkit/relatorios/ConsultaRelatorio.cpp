/*
 * Runs stored report queries on this report engine: a template's path is reduced to its name, its
 * fields are listed as query columns, and its preview is placed inside the query grid. The engine
 * class opens a template afresh for each request and keeps nothing between calls except the
 * context. Listing columns goes from the template's references, through the types the server gives
 * them, to the column list, while previewing swaps the template's own formula for the query's
 * selection before the data is prepared. Failures are shown through the common error handler and
 * come back as false or null.
 */
#include "formkit/relatorios/ConsultaRelatorio.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/relatorios/FrmViewer.h"
#include "formkit/relatorios/ModeloRelatorio.h"
#include "formkit/relatorios/MotorRelatorio.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>

namespace ConsultaRelatorio {

namespace {

constexpr long kErroRelatorioConsulta = -2147189176;

// Gives the column kind a query uses: 1 for text, 2 for a date with or without time, 0 for the
// rest. Campos stores this result and that of ClassificaTipoCampo in the same member, so the two
// must keep the same numbering.
int TipoColuna(ModeloRelatorio::TipoValor v)
{
    using ModeloRelatorio::TipoValor;
    switch (v) {
    case TipoValor::Texto: return 1;
    case TipoValor::Data:
    case TipoValor::DataHora: return 2;
    default: return 0;
    }
}

// Tells which objects carry a field name in Valor or CampoValor. Referencias and Campos share this
// test; if they differed, a field could be listed without its drawn state, or drawn without being
// listed.
bool DeCampo(const ModeloRelatorio::Objeto& o)
{
    using ModeloRelatorio::TipoObjeto;
    return o.Tipo == TipoObjeto::Campo || o.Tipo == TipoObjeto::Soma || o.Tipo == TipoObjeto::Contagem
        || o.Tipo == TipoObjeto::CodigoBarras || o.Tipo == TipoObjeto::Grafico;
}

// "Clientes.Nome" gives "Clientes"; a bare "Nome" belongs to the template's main table.
QString Tabela(const ModeloRelatorio::Modelo& m, const QString& ref)
{
    return ref.contains(QLatin1Char('.')) ? ref.section(QLatin1Char('.'), 0, 0) : m.Tabela;
}

// The viewer standing in the grid's place: a part of the grid, not a window of its own, so
// neither Esc nor a button closes it.
class ViewerNaGrade : public FrmViewer {
public:
    ViewerNaGrade(ContextoSistema& ctx, std::shared_ptr<MotorRelatorio::Relatorio> rel, const QString& nome, bool slide,
                  QWidget* pai)
        : FrmViewer(ctx, std::move(rel), nome, pai)
    {
        // Drops the window flag so that the viewer is laid out inside its parent. Changing the
        // flags also hides the widget, hence the explicit show() in Visualiza.
        setWindowFlags(Qt::Widget);
        if (QWidget* sair = findChild<QPushButton*>(QStringLiteral("CmdSair")))
            sair->hide();
        if (slide) {
            for (QPushButton* b : findChildren<QPushButton*>())
                b->hide();
            if (QWidget* zoom = findChild<QSpinBox*>(QStringLiteral("Zoom")))
                zoom->hide();
            if (QWidget* estado = findChild<QLabel*>(QStringLiteral("LblEstado")))
                estado->hide();
            // Cleared before DefineZoom, so the flag is already off when the slide's fixed zoom is
            // applied.
            GuardaZoom = false;
            DefineZoom(130);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            // An ignored key event goes on to the parent widget, so the grid or its form still
            // gets the Esc.
            e->ignore();
            return;
        }
        FrmViewer::keyPressEvent(e);
    }
};

// Holds the context by reference, so an engine must not outlive the context it was made for.
class Motor : public MotorRelatorioConsulta {
public:
    explicit Motor(ContextoSistema& ctx) : m_ctx(ctx) {}

    bool Localiza(const QString& caminho, QString& arquivo) override
    {
        const QString nome = NomeModelo(caminho);
        arquivo = ModeloRelatorio::Arquivo(m_ctx.PastaApp, nome);
        if (!arquivo.isEmpty())
            return true;
        // A template that is not found still leaves a path in `arquivo`: the place under the
        // program's folder where it was looked for by name.
        arquivo = QDir(m_ctx.PastaApp).filePath(QStringLiteral("Relatorios/") + nome + QStringLiteral(".rel"));
        return false;
    }

    bool Abre(const QString& caminho, QVector<Campo>& campos, QString& selecaoSalva) override
    {
        auto rel = AbreModelo(caminho);
        if (!rel)
            return false;
        const ModeloRelatorio::Modelo& m = rel->Modelo();
        // Without a connection the map stays empty and the template still opens: declared fields
        // keep their declared types and the other references count as text.
        QHash<QString, Recordset::Campo> tipos;
        if (m_ctx.DBPrincipal && m_ctx.DBPrincipal->Conectado())
            tipos = MotorRelatorio::DescreveCampos(m, Referencias(m), *m_ctx.DBPrincipal);
        campos = Campos(m, tipos);
        selecaoSalva = m.Formula;
        return true;
    }

    // Returns the viewer as a child of `pai`, or null once the failure has been reported. The
    // viewer is created last, after Prepara has succeeded, so a failed query leaves no half-built
    // widget in the grid.
    QWidget* Visualiza(const QString& caminho, const QString& selecao, bool slide, QWidget* pai) override
    {
        auto aberto = AbreModelo(caminho);
        if (!aberto)
            return nullptr;
        if (!m_ctx.DBPrincipal) {
            Falha(QStringLiteral("Sem conexão com o banco de dados."));
            return nullptr;
        }
        // The query's selection starts from the template's own, so it takes its place.
        ModeloRelatorio::Modelo m = aberto->Modelo();
        m.Formula.clear();
        // The report is rebuilt from the changed copy, because the opened one still carries the
        // template's formula.
        std::shared_ptr<MotorRelatorio::Relatorio> rel(
            MotorRelatorio::Relatorio::DeModelo(m, aberto->Nome(), m_ctx.PastaApp).release());
        MotorRelatorio::Opcoes o;
        o.Formula = selecao;
        MotorRelatorio::Falha falha;
        if (!rel->Prepara(*m_ctx.DBPrincipal, o, &falha)) {
            Falha(falha.Mensagem);
            return nullptr;
        }
        auto* viewer = new ViewerNaGrade(m_ctx, rel, rel->Nome(), slide, pai);
        viewer->show(); // a window made a part of another is hidden until told
        return viewer;
    }

private:
    std::unique_ptr<MotorRelatorio::Relatorio> AbreModelo(const QString& caminho)
    {
        MotorRelatorio::Falha falha;
        auto rel = MotorRelatorio::Relatorio::Abre(m_ctx.PastaApp, NomeModelo(caminho), &falha);
        if (!rel)
            Falha(falha.Mensagem);
        return rel;
    }
    // Wraps the message in an exception pointer without throwing it, so the common handler treats
    // it like a caught error. Control comes back here, and the caller must still return its own
    // failure value.
    void Falha(const QString& mensagem)
    {
        TrataErro(m_ctx, std::make_exception_ptr(ErroSistema(kErroRelatorioConsulta, mensagem)), QString(),
                  m_ctx.DBPrincipal);
    }

    ContextoSistema& m_ctx;
};

} // namespace

QString NomeModelo(const QString& caminho)
{
    QString nome = caminho.trimmed();
    // The folder is cut off before the dot is sought, so a dot in a folder name does no harm.
    // Without a separator both searches give -1 and the text is kept from position 0.
    nome = nome.mid(std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\'))) + 1);
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    // Just the last extension goes: "Pedidos.v2.rpt" becomes "Pedidos.v2". A name whose one dot
    // comes first is kept whole.
    return ponto > 0 ? nome.left(ponto) : nome;
}

// Collects references in order of first appearance, comparing without case and keeping the first
// spelling met. Formula fields are left out, since the server has no column to describe for them.
QStringList Referencias(const ModeloRelatorio::Modelo& m)
{
    QStringList r;
    auto junta = [&r, &m](const QString& s) {
        if (s.isEmpty() || r.contains(s, Qt::CaseInsensitive))
            return;
        // A declared field's name stands for its column, formula or expression.
        if (!s.contains(QLatin1Char('.')) && m.CampoPorNome(s))
            return;
        r << s;
    };
    for (const ModeloRelatorio::Campo& c : m.Campos)
        if (c.Tipo == ModeloRelatorio::Natureza::Banco)
            junta(c.Texto);
    for (const ModeloRelatorio::Grupo& g : m.Grupos)
        junta(g.Campo);
    for (const ModeloRelatorio::Ordem& o : m.Ordens)
        junta(o.Campo);
    for (const ModeloRelatorio::Secao& s : m.Secoes)
        for (const ModeloRelatorio::Objeto& o : s.Objetos)
            if (DeCampo(o)) {
                junta(o.Valor);
                junta(o.CampoValor);
            }
    return r;
}

QVector<MotorRelatorioConsulta::Campo> Campos(const ModeloRelatorio::Modelo& m,
                                              const QHash<QString, Recordset::Campo>& tipos)
{
    // Holds names in lower case, as do `feitos` and the keys looked up in `tipos`; a key in
    // another case would not be found.
    QSet<QString> desenhados;
    for (const ModeloRelatorio::Secao& s : m.Secoes)
        for (const ModeloRelatorio::Objeto& o : s.Objetos)
            if (DeCampo(o)) {
                desenhados.insert(o.Valor.toLower());
                if (!o.CampoValor.isEmpty())
                    desenhados.insert(o.CampoValor.toLower());
            }
    QVector<MotorRelatorioConsulta::Campo> r;
    QSet<QString> feitos;
    for (const ModeloRelatorio::Campo& c : m.Campos) {
        if (c.Tipo != ModeloRelatorio::Natureza::Banco)
            continue;
        MotorRelatorioConsulta::Campo f;
        f.Nome = f.Rotulo = c.Nome;
        f.Tabela = Tabela(m, c.Texto);
        f.Coluna = c.Texto.section(QLatin1Char('.'), -1);
        f.Tipo = TipoColuna(c.Valor);
        // An object may draw a declared field by its name or by its column, so both are tried. A
        // field used just for grouping or sorting is listed but not visible.
        f.Visivel = desenhados.contains(c.Nome.toLower()) || desenhados.contains(c.Texto.toLower());
        // Marks the column, not the declared name. With "Cliente" declared over "Clientes.Nome",
        // the loop below skips "Clientes.Nome" instead of listing it twice.
        feitos.insert(c.Texto.toLower());
        r << f;
    }
    for (const QString& ref : Referencias(m)) {
        if (feitos.contains(ref.toLower()))
            continue;
        MotorRelatorioConsulta::Campo f;
        // The full reference stays as the name, which keeps equal columns of two tables apart;
        // "Pedidos.Total" is labelled "Total".
        f.Nome = ref;
        f.Rotulo = f.Coluna = ref.section(QLatin1Char('.'), -1);
        f.Tabela = Tabela(m, ref);
        const auto t = tipos.constFind(ref.toLower());
        f.Tipo = t == tipos.constEnd() ? 1 : ClassificaTipoCampo(*t);
        f.Visivel = desenhados.contains(ref.toLower());
        r << f;
    }
    // Formula fields and parameters have no table, so theirs is left empty, and they are marked
    // visible whether or not a section draws them.
    for (const ModeloRelatorio::Campo& c : m.Campos)
        if (c.Tipo == ModeloRelatorio::Natureza::Formula)
            r << MotorRelatorioConsulta::Campo{c.Nome, c.Nome, QString(), c.Nome, TipoColuna(c.Valor), true};
    for (const ModeloRelatorio::Parametro& p : m.Parametros)
        r << MotorRelatorioConsulta::Campo{p.Nome, p.Nome, QString(), p.Nome, TipoColuna(p.Tipo), true};
    return r;
}

// Makes a new engine at each call, unlike MotorDaConsulta, which hands out a shared one that the
// context's services own.
std::shared_ptr<MotorRelatorioConsulta> Cria(ContextoSistema& ctx)
{
    return std::make_shared<Motor>(ctx);
}

MotorRelatorioConsulta& MotorDaConsulta(ContextoSistema& ctx)
{
    if (MotorRelatorioConsulta* m = ctx.Servicos().Procura<MotorRelatorioConsulta>())
        return *m;
    return *ctx.Servicos().Estado<Motor>([&ctx] { return std::make_shared<Motor>(ctx); });
}

} // namespace ConsultaRelatorio
