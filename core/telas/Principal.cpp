/*
 * Builds the main MDI window from a static catalogue of menu items and toolbar buttons, then keeps
 * what they offer in step with the user's rights and the forms registered. A click on a menu item,
 * or on a button tied to one, ends in ExecutaItem, which checks the right, resolves the form name
 * and hands it to MostraFormulario; buttons without an item go to ExecutaBotao. Visibility
 * expresses rights, while the enabled state expresses whether a form or service is present. A
 * timer refreshes the clock and connection and watches for maintenance, and a local socket brings
 * in commands from other processes. The flag m_encerrando is shared by the ways out, so that the
 * closing question is not asked once the exit has begun.
 */
#include "core/telas/Principal.h"

#include "core/base/ArquivoIni.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GestaoAusente.h"
#include "core/dados/Parametros.h"
#include "core/dados/ServicoObjetosBanco.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/Logotipo.h"
#include "core/telas/MenuPrincipal.h"
#include "core/telas/ModuloForm.h"
#include "core/telas/ServicoScriptTela.h"
#include "core/telas/ServicoTravaUsuario.h"
#include "core/telas/TelasContratadasCore.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <unistd.h>

namespace {
// Milliseconds between ticks of Timer1; it is also the step by which the maintenance countdown in
// the title advances.
constexpr int kIntervaloTimer = 5000;
// Seconds between first seeing the maintenance file and ending the program.
constexpr int kSegundosManutencao = 60;
const QString kNomeCompleto = QStringLiteral("Gestão da Produção");

// Lowers the whole text, then raises the first character after the start or after white space.
// "MARIA DA SILVA" becomes "Maria Da Silva", but "ANA-LUISA" becomes "Ana-luisa", because only
// white space starts a word.
QString ProperCase(const QString& texto)
{
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (c.isSpace())
            inicio = true;
        else if (inicio) {
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

// Catalogue fields may be null pointers; they become a null QString, so callers can test isEmpty()
// instead of checking each pointer. The bytes are read as UTF-8, which the accented captions need.
QString Texto(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The built-in background picture: the program's mark.
QPixmap ImagemEmbutida()
{
    return Logotipo::Marca(Principal::NomeProduto(), kNomeCompleto, 150);
}

// The toolbar's pictures come from the desktop's Tango icon theme (installed with the program);
// each button takes the picture whose meaning is nearest to its function.
QString NomeIconeTema(const QString& chave)
{
    // clang-format off
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("CadCli"), QStringLiteral("system-users")},
        {QStringLiteral("CadMP"), QStringLiteral("package-x-generic")},
        {QStringLiteral("CadPosto"), QStringLiteral("preferences-system")},
        {QStringLiteral("CadTrat"), QStringLiteral("network-workgroup")},
        {QStringLiteral("CadVen"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("Projeto"), QStringLiteral("x-office-drawing")},
        {QStringLiteral("CadOrc"), QStringLiteral("x-office-document")},
        {QStringLiteral("CadPed"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("CadOS"), QStringLiteral("document-properties")},
        {QStringLiteral("CadPos"), QStringLiteral("format-indent-more")},
        {QStringLiteral("SitMaq"), QStringLiteral("utilities-system-monitor")},
        {QStringLiteral("RelProd"), QStringLiteral("document-print-preview")},
        {QStringLiteral("Atu"), QStringLiteral("system-software-update")},
        {QStringLiteral("Central"), QStringLiteral("internet-group-chat")},
        {QStringLiteral("Suporte"), QStringLiteral("preferences-desktop-remote-desktop")},
        {QStringLiteral("Log"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("Ajuda"), QStringLiteral("help-browser")},
        {QStringLiteral("Sair"), QStringLiteral("system-log-out")},
    };
    // clang-format on
    return nomes.value(chave);
}

// Without the icon theme, the button's key letters on a coloured tile.
QIcon IconeLetras(const QString& chave, int numero)
{
    static const QColor cores[] = {QColor(0x2e, 0x6d, 0xa4), QColor(0x3c, 0x8d, 0x5a), QColor(0xb0, 0x6a, 0x22),
                                   QColor(0x7a, 0x4d, 0x9c), QColor(0x9c, 0x3b, 0x3b)};
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Buttons share a colour in groups of five: numbers 1 to 5 give index 0, 6 to 10 give index 1,
    // and 26 wraps round to index 0 again.
    g.setBrush(cores[(numero - 1) / 5 % 5]);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QString letras = chave;
    letras.remove(QStringLiteral("Cad"));
    // A key that is nothing but "Cad" would leave no letters, so the whole key is put back.
    if (letras.isEmpty())
        letras = chave;
    QFont f = g.font();
    // At most three letters are drawn, and three need the smaller font to fit the tile: "CadOrc"
    // shows "Orc" at 11 pixels, "CadMP" shows "MP" at 14.
    f.setPixelSize(letras.size() > 2 ? 11 : 14);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect(), Qt::AlignCenter, letras.left(3));
    return QIcon(p);
}

// The theme is asked at the moment of the call, so the search paths and theme names must already
// be set, as CriaBarraFerramentas does before its loop. A key without a theme name, or a name the
// theme lacks, gets the lettered tile.
QIcon IconeBotao(const QString& chave, int numero)
{
    const QString nome = NomeIconeTema(chave);
    if (!nome.isEmpty() && QIcon::hasThemeIcon(nome))
        return QIcon::fromTheme(nome);
    return IconeLetras(chave, numero);
}
} // namespace

QString Principal::NomeProduto()
{
    return QStringLiteral("Tornavo");
}

// A sender must build exactly this name to reach the window. The folder enters as the first 12 hex
// digits of its hash, which keeps the name short and free of path separators. The path is made
// absolute but symbolic links are not resolved, so the same folder reached through a link gives a
// different channel.
QString Principal::NomeCanalComandos(const ContextoSistema& ctx)
{
    // One channel per user and program folder.
    const QByteArray pasta = QCryptographicHash::hash(QFileInfo(ctx.PastaApp).absoluteFilePath().toUtf8(),
                                                      QCryptographicHash::Sha1)
                                 .toHex()
                                 .left(12);
    return QStringLiteral("tornavo-%1-%2-Principal").arg(::getuid()).arg(QString::fromLatin1(pasta));
}

// The order of the steps matters: menus, toolbar and status bar must exist before anything changes
// a caption, a right or a panel. The start-up script comes before the visibility rules, so those
// rules have the last word on the items they cover.
Principal::Principal(ContextoSistema& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Principal"));
    setWindowIcon(Logotipo::Icone());
    // The process is detached, so it goes on running after this program ends. The third argument
    // has no effect in this default; the result tells only whether the start succeeded.
    IniciaProcesso = [](const QString& programa, const QStringList& argumentos, bool) {
        return QProcess::startDetached(programa, argumentos);
    };
    // The flag goes up before the exit is requested, so a close event that arrives during the
    // shutdown is accepted without asking the user.
    Encerra = [this] {
        m_encerrando = true;
        QCoreApplication::exit(0);
    };
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIForm"));
    // The area's resize and mouse events go to its viewport, not to the area itself, so the filter
    // has to sit there for eventFilter to see them.
    m_mdi->viewport()->installEventFilter(this);
    setCentralWidget(m_mdi);
    // Ctrl+F4 closes the active sub-window, whichever of its controls has the focus.
    auto* fechaJanela = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    fechaJanela->setContext(Qt::WindowShortcut);
    connect(fechaJanela, &QShortcut::activated, m_mdi, &QMdiArea::closeActiveSubWindow);
    // The sub-window's own system menu claims the same keys (and only while it is shown): the
    // two together are ambiguous to the toolkit, which then runs neither.
    connect(fechaJanela, &QShortcut::activatedAmbiguously, m_mdi, &QMdiArea::closeActiveSubWindow);

    CriaMenus();
    CriaBarraFerramentas();
    CriaBarraStatus();
    // The data-access object writes the connection's state in the status bar while the window lives.
    m_ctx.Servicos().RegistraSemPosse<PainelStatus>(*this);

    // The program writes nothing to the platform's application log, so none is opened.
    setWindowTitle(Legenda());
    DefinePainel(1, m_ctx.DescricaoBanco);
    DefinePainel(2, Busca_Usuario(0));
    // This first canvas is drawn for the size the area has before layout; the later resize events
    // bring a new size and eventFilter has it drawn again.
    DefineFundo();
    resize(1024, 720);

    if (m_ctx.DBPrincipal) {
        // A parameter that cannot be read is reported and leaves the catalogue's caption in place;
        // the window still opens.
        try {
            if (RuntimeVB::CBool(LeParametroTez(ctx, QStringLiteral("DesativaMP"), QStringLiteral("0"))))
                m_itens.value(QStringLiteral("mnulisagre"))->setText(QStringLiteral("Lista de Materiais da O.S."));
        } catch (...) {
            TrataErro(ctx, QString(), m_ctx.DBPrincipal);
        }
    }
    // The start-up user script runs before the window is visible, so it can change menus and captions.
    if (auto* scripts = m_ctx.Servicos().Procura<ServicoScriptTela>()) {
        // An error in the user's script is reported and start-up goes on with whatever the script
        // had already changed.
        try {
            scripts->ExecutaScriptTela(*this, 10000);
        } catch (...) {
            TrataErro(ctx, QString(), m_ctx.DBPrincipal);
        }
    }
    CarregaValores();

    // The business product's registers are this program's only where that product never ran here.
    {
        // Without a connection the question cannot be answered, and both registers stay hidden.
        const bool proprios = m_ctx.DBPrincipal && GestaoAusente::Ausente(*m_ctx.DBPrincipal);
        // The keys are written in lower case because CriaMenus stores them so, and the catalogue
        // must contain them: the lookup gives a null pointer for an unknown key. This runs before
        // AplicaDireitosMenu, which can still hide these items, so a denied right wins over the
        // visibility set here.
        for (const char* chave : {"mnucadunidade", "mnucadstatusorc"})
            m_itens.value(QLatin1String(chave))->setVisible(proprios);
    }
    // Maker-only items belong to the maker's session alone.
    m_itens.value(QStringLiteral("mnuscripts"))->setVisible(m_ctx.LoginFabricante);
    m_itens.value(QStringLiteral("mnuparamentros"))->setVisible(m_ctx.LoginFabricante);
    if (m_ctx.DBPrincipal && !m_ctx.LoginFabricante)
        AplicaDireitosMenu(m_ctx.GrupoUsuario);
    // Toolbar buttons are visible from the start, while the other refreshes come only when a menu
    // opens; without this call they would look available until then.
    AtualizaDisponibilidade();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kIntervaloTimer);
    connect(Timer1, &QTimer::timeout, this, &Principal::Timer1_Timer);
    Timer1->start();
    // Commands are accepted last, when the menus, rights and values they rely on are in place.
    IniciaCanalComandos();
}

Principal::~Principal()
{
    // Takes back the registration made in the constructor, so that no service lookup reaches a
    // window that is being destroyed.
    m_ctx.Servicos().RemoveSe<PainelStatus>(this);
}

// Joins the product name, the full name, optionally the database name, and the version. The
// database appears only when a connection section is chosen and its DBTitulo is exactly "1" after
// trimming; any other value, such as "2" or "true", leaves it out.
QString Principal::Legenda() const
{
    QString t = NomeProduto().toUpper() + QStringLiteral(" - ") + kNomeCompleto;
    const QString ini = m_ctx.Caminho(QStringLiteral("Util/Config.ini"));
    if (!m_ctx.SecaoConexao.isEmpty()
        && ArquivoIni::LeValor(ini, m_ctx.SecaoConexao, QStringLiteral("DBTitulo")).trimmed() == QLatin1String("1"))
        t += QStringLiteral(" - ") + ArquivoIni::LeValor(ini, m_ctx.SecaoConexao, QStringLiteral("Banco"));
    return t + QStringLiteral(" - Versão ") + QStringLiteral(TORNAVO_VERSAO);
}

// ------------------------------------------------------------------ menus, toolbar, status bar

void Principal::CriaMenus()
{
    using namespace MenuPrincipal;
    // Finds a parent by key while the catalogue is walked once, so a menu must be listed before
    // its children. A child whose parent is not yet known would land on the menu bar, and a
    // separator cannot do without its parent.
    QHash<QString, QMenu*> menus;
    int n = 0;
    const MenuPrincipal::Item* itens = Itens(&n);
    for (int i = 0; i < n; ++i) {
        const MenuPrincipal::Item& it = itens[i];
        const QString chave = Texto(it.chave);
        QMenu* pai = it.pai ? menus.value(Texto(it.pai)) : nullptr;
        QAction* acao = nullptr;
        if (it.acao == Acao::Menu) {
            QMenu* m = pai ? pai->addMenu(Texto(it.legenda)) : menuBar()->addMenu(Texto(it.legenda));
            m->setObjectName(chave);
            m->setToolTipsVisible(true);
            // Rights and modules can change while the program runs, so the enabled states are
            // worked out again each time a menu is about to open.
            connect(m, &QMenu::aboutToShow, this, &Principal::AtualizaDisponibilidade);
            menus.insert(chave, m);
            // The submenu is represented by its own action, so that a whole submenu can be hidden
            // or disabled through m_itens like a single item.
            acao = m->menuAction();
        } else if (it.acao == Acao::Separador) {
            acao = pai->addSeparator();
        } else {
            acao = pai ? pai->addAction(Texto(it.legenda)) : menuBar()->addAction(Texto(it.legenda));
            if (it.atalho)
                acao->setShortcut(QKeySequence(Texto(it.atalho)));
            // The key is captured by value, as the loop's variables are gone when the click comes.
            // The action goes through ExecutaItem, so a shortcut key passes the same checks as a
            // click.
            connect(acao, &QAction::triggered, this, [this, chave] { ExecutaItem(chave); });
        }
        acao->setObjectName(chave);
        // Keys are kept in lower case so that lookups ignore case. When a key occurs twice the
        // first action keeps the entry; the second still works when clicked, but rights and
        // availability do not reach it through this map.
        if (!m_itens.contains(chave.toLower()))
            m_itens.insert(chave.toLower(), acao);
    }
}

void Principal::CriaBarraFerramentas()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    // The program's own theme, whatever the desktop uses (or none, as under a bare X server, whose
    // platform knows no icon folders at all).
    QStringList pastas = QIcon::themeSearchPaths();
    for (const QString& p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                      QStandardPaths::LocateDirectory))
        if (!pastas.contains(p))
            pastas << p;
    // Paths and theme names must be set before the loop below, which asks the theme for each
    // button's picture.
    QIcon::setThemeSearchPaths(pastas);
    // Only a missing theme or the bare "hicolor" is replaced. Another desktop theme stays in
    // force, and Tango then supplies the pictures which that theme lacks.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Tango"));
    QIcon::setFallbackThemeName(QStringLiteral("Tango"));
    int n = 0;
    const MenuPrincipal::Botao* botoes = MenuPrincipal::Botoes(&n);
    for (int i = 0; i < n; ++i) {
        const MenuPrincipal::Botao& b = botoes[i];
        if (!b.chave) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString chave = Texto(b.chave);
        QAction* acao = Toolbar1->addAction(IconeBotao(chave, b.numero), Texto(b.dica));
        acao->setObjectName(chave);
        acao->setToolTip(Texto(b.dica));
        acao->setProperty("numero", b.numero);
        // Two indexes with different uses: m_botoes finds a button by the menu key whose right and
        // availability it follows, in lower case, while m_botoesPorChave finds it by its own key
        // exactly as written. A button without a menu key is only in the second.
        if (b.chaveMenu)
            m_botoes.insert(Texto(b.chaveMenu).toLower(), acao);
        m_botoesPorChave.insert(chave, acao);
        const QString item = Texto(b.item);
        // A button that names a menu item behaves as that item, including its permission check;
        // the others are handled by key in ExecutaBotao.
        connect(acao, &QAction::triggered, this, [this, chave, item] {
            if (!item.isEmpty())
                ExecutaItem(item);
            else
                ExecutaBotao(chave);
        });
    }
}

void Principal::CriaBarraStatus()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Bar"));
    // Panels are numbered from 1 and stored in order, so panel n is at index n - 1. All nine are
    // created, even the hidden ones, to keep that numbering.
    for (int i = 1; i <= 9; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("Bar_Painel_%1").arg(i));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(i == 3 || i == 4 || i == 5 ? 0 : 60);
        // The lock keys (panels 3 to 5) have no portable state to read; their panels stay empty.
        l->setVisible(!(i == 3 || i == 4 || i == 5));
        // Panels 2 and 8 share the spare width; the others take only what their text or minimum
        // width needs.
        bar->addPermanentWidget(l, i == 2 || i == 8 ? 1 : 0);
        m_paineis.append(l);
    }
    // Fills date and time at once; otherwise both would stay blank until the first tick of Timer1.
    const QDateTime agora = m_ctx.relogio->Agora();
    DefinePainel(6, agora.toString(QStringLiteral("hh:mm")));
    DefinePainel(7, agora.toString(QStringLiteral("dd/MM/yyyy")));
}

// Accepts the key in any mix of cases and returns null when the catalogue has no such item.
QAction* Principal::Item(const QString& chave) const
{
    return m_itens.value(chave.toLower());
}

// Unlike Item, this lookup is case-sensitive; an unknown key gives null.
QAction* Principal::Botao(const QString& chave) const
{
    return m_botoesPorChave.value(chave);
}

// Numbers start at 1; one outside the existing panels gives an empty text instead of an error.
QString Principal::Painel(int numero) const
{
    return numero >= 1 && numero <= m_paineis.size() ? m_paineis[numero - 1]->text() : QString();
}

// A number without a panel is ignored, so a call made before CriaBarraStatus loses its text
// silently.
void Principal::DefinePainel(int numero, const QString& texto)
{
    if (numero >= 1 && numero <= m_paineis.size())
        m_paineis[numero - 1]->setText(texto);
}

void Principal::DefineFundo()
{
    // A canvas as large as the area, the mark in its middle; redrawn when the area changes size.
    const QSize tela = m_mdi->viewport()->size().expandedTo(QSize(1, 1));
    // Any failure to draw the mark ends in the handler below, which reports it and tries a picture
    // file instead.
    try {
        const QPixmap imagem = ImagemEmbutida();
        // A null picture raises no error by itself, so one is thrown here to reach the same
        // fallback.
        if (imagem.isNull())
            throw ErroSistema(481, QStringLiteral("Imagem inválida"));
        QPixmap tela_(tela);
        tela_.fill(Qt::white);
        QPainter g(&tela_);
        // A small area shows the mark scaled down, never cut.
        QPixmap marca = imagem;
        // The mark may take up to 80% of each dimension. For example, a 600 x 150 mark in a 500 x
        // 400 area exceeds the 400 pixel limit, shrinks to 400 x 100 with its proportions kept,
        // and is placed at 50, 150.
        if (marca.width() > tela.width() * 0.8 || marca.height() > tela.height() * 0.8)
            marca = imagem.scaled(tela * 0.8, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        g.drawPixmap((tela.width() - marca.width()) / 2, (tela.height() - marca.height()) / 2, marca);
        // The painter must finish before the canvas is handed over as the background.
        g.end();
        m_mdi->setBackground(tela_);
        // Remembered only after a successful drawing; eventFilter compares new sizes with it to
        // decide whether to draw again.
        m_tamanhoFundo = tela;
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
        // The file depends on the area's width: 801 pixels or more take the _XVGA picture, 800 or
        // fewer the _SVGA one. A missing file ends quietly, while one that exists but cannot be
        // loaded is announced.
        const QString arquivo = m_ctx.Caminho(
            QStringLiteral("graficos/logovii")
            + (tela.width() > 800 ? QStringLiteral("_XVGA.jpg") : QStringLiteral("_SVGA.jpg")));
        if (!QFileInfo::exists(arquivo))
            return;
        QPixmap p;
        if (p.load(arquivo))
            m_mdi->setBackground(p);
        else
            m_ctx.dialogos->Mensagem(QStringLiteral("Imagem de Fundo não disponível."), Dialogos::Icone::Informacao,
                                     m_ctx.TituloPrograma);
    }
}

// Copies parameters and permissions into the shared context, where other code reads them. Without
// a connection nothing is touched. All reads share one try block, so a failure is reported once
// and the values after it keep what they had.
void Principal::CarregaValores()
{
    if (!m_ctx.DBPrincipal)
        return;
    try {
        m_ctx.CasasDecimais = LeParametro(m_ctx, QStringLiteral("CasasDecSai"), QStringLiteral("2")).toInt();
        // With OrcArredon at 0, quotes use the same decimals as the rest and CasasDecOrc is not
        // even read; otherwise quotes have their own number.
        if (RuntimeVB::CDbl(LeParametroTez(m_ctx, QStringLiteral("OrcArredon"), QStringLiteral("0"))) == 0)
            m_ctx.CasasDecimaisOrc = m_ctx.CasasDecimais;
        else
            m_ctx.CasasDecimaisOrc = LeParametroTez(m_ctx, QStringLiteral("CasasDecOrc"), QStringLiteral("2")).toInt();
        ClsAcesso acesso(&m_ctx);
        // The permission is read in the negative: a non-zero NaoLib turns the block on for this
        // user.
        m_ctx.BloqueiaAltProjAprov = acesso.Permissao(QStringLiteral("BloqAltProjAprov")).NaoLib != 0;
        m_ctx.BloqueiaAltFichaOutroUsu = acesso.Permissao(QStringLiteral("BloqAltFichaOutroUsu")).NaoLib != 0;
        // Outside (1000, 50000) the limit is the default: a limit of 0 would make every export too long.
        const QString linhas = ArquivoIni::LeValor(m_ctx.Caminho(QStringLiteral("Util/Config.ini")), m_ctx.SecaoConexao,
                                                   QStringLiteral("NrMaxLinhasExcel"))
                                   .trimmed();
        bool numero = false;
        const double v = linhas.toDouble(&numero);
        // Both ends are excluded: "49999" is kept, while "50000", an empty text or "abc" give
        // 1000. A fraction is cut, so "1500.7" becomes 1500.
        m_ctx.MaxLinhasExcel = numero && v > 1000 && v < 50000 ? qint32(v) : 1000;
        m_ctx.UsaRefugo = RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("Refugo"), QStringLiteral("0")));
        m_ctx.ApontaQuantidade = RuntimeVB::CBool(
            LeParametroTez(m_ctx, QStringLiteral("ApontQuant"), QStringLiteral("0")));
        m_ctx.OSQtdApontada = RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("OSQtdApon"), QStringLiteral("0")));
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
    }
}

// ------------------------------------------------------------------ rights and availability

void Principal::AplicaDireitosMenu(double grupo)
{
    if (m_ctx.LoginFabricante)
        return;
    try {
        DBFunc* db = m_ctx.DBPrincipal;
        // Thrown inside the try block so that a missing connection is reported in the same way as
        // a failed query.
        if (!db)
            throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (banco de dados principal)"));
        // Starts from the catalogue table and marks each entry 1 when the group has a matching row
        // in cadnivel, otherwise 0. A missing row therefore means denied, whereas an item absent
        // from cadmenus is never listed and stays visible.
        const QString sql =
            QStringLiteral(
                "select m.objeto, case when exists (select 1 from cadnivel n where n.objeto = m.objeto and n.grupo = ")
            % db->LiteralNumero(grupo)
            % QStringLiteral(
                " and n.aplicativo = 1) then 1 else 0 end as liberado from cadmenus m where m.aplicativo = 1 "
                "order by m.id_menu");
        const RecordsetPtr rs = db->CarregaRecordset(sql);
        if (!rs)
            throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Não foi possível ler os direitos do grupo."));
        // Only the denied names are collected, in lower case to match the keys of both maps.
        QSet<QString> negados;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            if (rs->Value(QStringLiteral("liberado")).toInt() == 0)
                negados.insert(RuntimeVB::TextoDe(rs->Value(QStringLiteral("objeto"))).toLower());
        // each item by the catalogue entry it checks; a button goes with its right
        int n = 0;
        const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
        for (int i = 0; i < n; ++i) {
            // ChaveDireito gives the entry an item is checked against, which need not be its own
            // key, so several items can be hidden by one denied entry. ExecutaItem uses the same
            // function, which keeps what is shown and what may be opened in agreement.
            const QString direito = Texto(MenuPrincipal::ChaveDireito(itens[i].chave)).toLower();
            if (!negados.contains(direito))
                continue;
            if (QAction* a = m_itens.value(Texto(itens[i].chave).toLower()))
                a->setVisible(false);
        }
        // Buttons are matched directly by the menu key stored in m_botoes, without passing through
        // ChaveDireito.
        for (const QString& chave : std::as_const(negados))
            if (QAction* b = m_botoes.value(chave))
                b->setVisible(false);
        // This report has no decision of its own here: it copies the visibility of mnurelmatpro,
        // so it must come after the loops that may have hidden that item.
        if (m_ctx.SoftwareCAMAtivo != 0)
            m_itens.value(QStringLiteral("mnurelmatcam"))
                ->setVisible(m_itens.value(QStringLiteral("mnurelmatpro"))->isVisible());
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
    }
}

// Returns the form an item opens, or an empty text when the item is unknown or has no form. The
// catalogue may hold alternatives as "A|B": items of kind Escolha choose by production type or by
// a parameter, the rest take the first. Reading the parameter can throw, so callers need a try
// block.
QString Principal::FormularioDoItem(const QString& chave)
{
    const MenuPrincipal::Item* it = MenuPrincipal::AchaItem(chave.toUtf8().constData());
    if (!it || !it->formulario)
        return QString();
    const QStringList candidatos = Texto(it->formulario).split(QLatin1Char('|'));
    if (it->acao != MenuPrincipal::Acao::Escolha || candidatos.size() == 1)
        return candidatos.first();
    // Production type 1 takes the first name; every other type takes the second.
    if (chave.compare(QLatin1String("MnAdiOrc"), Qt::CaseInsensitive) == 0)
        return m_ctx.TipoProducaoAtiva == 1 ? candidatos[0] : candidatos[1];
    // mnuAgruSeq
    return RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("AgruSeqProg"), QStringLiteral("0"))) ? candidatos[0]
                                                                                                       : candidatos[1];
}

// Sets only the enabled state and the tooltip, never the visibility, which belongs to the rights.
// An item hidden by AplicaDireitosMenu therefore stays hidden when its module is present.
void Principal::AtualizaDisponibilidade()
{
    auto indisponivel = [](const char* modulo) -> QString {
        return QStringLiteral("Disponível quando o módulo %1 for instalado.").arg(Texto(modulo));
    };
    // A disabled action explains in its tooltip what it is waiting for; once available it gets its
    // normal tooltip back, so this can be repeated freely.
    auto define = [](QAction* a, bool disponivel, const QString& dica, const QString& dicaNormal) {
        a->setEnabled(disponivel);
        a->setToolTip(disponivel ? dicaNormal : dica);
    };
    int n = 0;
    const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
    for (int i = 0; i < n; ++i) {
        const MenuPrincipal::Item& it = itens[i];
        QAction* a = m_itens.value(Texto(it.chave).toLower());
        if (!a)
            continue;
        bool disponivel = true;
        // An item without an action but with a module waits for that module.
        if (it.acao == MenuPrincipal::Acao::Nenhuma && it.modulo)
            disponivel = false;
        else if (it.acao == MenuPrincipal::Acao::Especial)
            disponivel = m_ctx.Servicos().Tem<ServicoObjetosBanco>() && m_ctx.DBPrincipal;
        else if (it.formulario) {
            // The metalwork installation's "Composição da Matéria Prima" only shows its message.
            const bool soMensagem = it.acao == MenuPrincipal::Acao::Escolha
                && Texto(it.chave) == QLatin1String("mnuCompMP") && m_ctx.TipoProducaoAtiva != 1;
            QString form;
            // An unreadable parameter must not stop the loop or raise a message each time a menu
            // opens. The last alternative is assumed, so "A|B" gives "B", the same choice as when
            // the parameter is off.
            try {
                form = FormularioDoItem(Texto(it.chave));
            } catch (...) {
                form = Texto(it.formulario).section(QLatin1Char('|'), -1);
            }
            disponivel = soMensagem || FormularioDisponivel(form, m_ctx);
        }
        // The tooltip drops the accelerator mark: "&Clientes" shows as "Clientes". The text is a
        // copy, so the menu caption keeps its mark.
        define(a, disponivel, indisponivel(it.modulo), a->text().remove(QLatin1Char('&')));
        // A button tied to this item takes over its state, so both change together.
        if (QAction* b = m_botoes.value(Texto(it.chave).toLower()))
            define(b, disponivel, indisponivel(it.modulo), b->text());
    }
    // For buttons with no menu item to follow: their state comes straight from whether their form
    // can be opened.
    auto botaoPorRegistro = [&](const char* chave, bool registrado, const char* modulo) {
        if (QAction* b = m_botoesPorChave.value(Texto(chave)))
            define(b, registrado, indisponivel(modulo), b->text());
    };
    botaoPorRegistro("Central", FormularioDisponivel(QStringLiteral("FrmCentral"), m_ctx), "Administração");
    botaoPorRegistro("Log", FormularioDisponivel(QStringLiteral("FrmVisLog"), m_ctx), "Administração");
}

// ------------------------------------------------------------------ opening forms

void Principal::ExecutaItem(const QString& chave)
{
    // An unknown key is ignored without a message; the lookup comes from the static catalogue, not
    // from the actions created.
    const MenuPrincipal::Item* it = MenuPrincipal::AchaItem(chave.toUtf8().constData());
    if (!it)
        return;
    try {
        // These two items are refused silently to ordinary sessions, which do not see them in the
        // menu.
        const bool soFabricante = chave.compare(QLatin1String("mnuScripts"), Qt::CaseInsensitive) == 0
            || chave.compare(QLatin1String("MnuParamentros"), Qt::CaseInsensitive) == 0;
        if (soFabricante && !m_ctx.LoginFabricante)
            return;
        if (it->acao == MenuPrincipal::Acao::Nenhuma || it->acao == MenuPrincipal::Acao::Menu
            || it->acao == MenuPrincipal::Acao::Separador)
            return;
        // The hidden item is not the only guard: rights may have changed since the login, and
        // commands and scripts reach here too.
        if (!ClsAcesso(&m_ctx).Liberado(Texto(MenuPrincipal::ChaveDireito(it->chave)))) {
            m_ctx.dialogos->Mensagem(QStringLiteral("Seu grupo não tem permissão para abrir esta tela."),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        // Comes after the permission check, so the index routine is subject to the group's rights
        // like any form.
        if (it->acao == MenuPrincipal::Acao::Especial) {
            GeraIndices();
            return;
        }
        if (Texto(it->chave) == QLatin1String("mnuCompMP") && m_ctx.TipoProducaoAtiva != 1) {
            m_ctx.dialogos->Mensagem(QStringLiteral("Tela não disponivel para este tipo de produção."),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        const QString form = FormularioDoItem(Texto(it->chave));
        // Asked again although the item may look enabled: its state dates from the last refresh,
        // and a shortcut key or a direct call does not refresh it.
        if (!FormularioDisponivel(form, m_ctx)) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("Disponível quando o módulo %1 for instalado.").arg(Texto(it->modulo)),
                Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        MostraFormulario(form, it->acao == MenuPrincipal::Acao::Direto);
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
    }
}

// Shows a form by name, reusing its sub-window if it is already open and creating it otherwise.
// Returns null when there is no form registry or it cannot create that name. With direto the
// widget is simply shown; otherwise MostraForm also places it and gives it the focus.
QWidget* Principal::MostraFormulario(const QString& nome, bool direto)
{
    QMdiSubWindow* janela = nullptr;
    // The search goes by object name, so a form must carry the name it is opened by; a form with
    // an empty name receives it below.
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() && s->widget()->objectName() == nome) {
            janela = s;
            break;
        }
    if (!janela) {
        if (!m_ctx.Formularios)
            return nullptr;
        QWidget* form = m_ctx.Formularios->Cria(nome, m_ctx);
        if (!form)
            return nullptr;
        // An open form is found again by its name.
        if (form->objectName().isEmpty())
            form->setObjectName(nome);
        // A form that set no size of its own opens at the size its contents ask for.
        // A size of its own never squeezes a control below its minimum.
        const QSize tamanho = form->testAttribute(Qt::WA_Resized) ? form->size().expandedTo(form->minimumSizeHint())
                                                                  : form->sizeHint();
        janela = m_mdi->addSubWindow(form);
        // Closing the sub-window destroys it together with its form, so the next opening builds a
        // new one instead of showing old contents.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // The sub-windows carry the program's own icon, not the toolkit's.
        janela->setWindowIcon(windowIcon());
        // A form that closes itself ("Sair") takes its frame with it.
        form->installEventFilter(this);
        janela->show();
        // The frame keeps the size the form gave itself, as far as the window has room for it.
        const QSize moldura = janela->size() - form->size();
        // The frame's borders and title bar are the difference between the two sizes. With a form
        // of 600 x 400 and a difference of 8 x 30, the sub-window is asked to be 608 x 430.
        QSize alvo = tamanho + moldura;
        const QSize sala = m_mdi->viewport()->size();
        // While the main window is still hidden, as during the start-up script, the area has no
        // final size and must not limit the form.
        if (isVisible() && !sala.isEmpty())
            alvo = alvo.boundedTo(sala);
        janela->resize(alvo);
        // The area's cascade places a new window below and right of the last one: never past the
        // area's edge, where its commands would be out of reach.
        if (isVisible() && !sala.isEmpty()) {
            // In an area 1000 wide, a 700 wide window at x = 450 moves back to 300. The inner max
            // keeps the upper bound from going below 0, since std::clamp requires the lower bound
            // not to exceed the upper.
            const QPoint canto(std::clamp(janela->x(), 0, std::max(0, sala.width() - janela->width())),
                               std::clamp(janela->y(), 0, std::max(0, sala.height() - janela->height())));
            janela->move(canto);
        }
    }
    if (direto) {
        janela->show();
        janela->widget()->show();
    } else {
        MostraForm(janela->widget(), 0, true);
    }
    // Activating the sub-window may hand the focus to its last focused control.
    m_mdi->setActiveSubWindow(janela);
    janela->widget()->setFocus();
    // The form belongs to its sub-window; the pointer is valid only until that sub-window is
    // closed.
    return janela->widget();
}

// Handles the buttons without a menu item. Keys are compared exactly, and an unknown one does
// nothing.
void Principal::ExecutaBotao(const QString& chave)
{
    try {
        if (chave == QLatin1String("Atu"))
            Atualiza();
        else if (chave == QLatin1String("Central"))
            MostraFormulario(QStringLiteral("FrmCentral"));
        else if (chave == QLatin1String("Suporte"))
            Suporte();
        else if (chave == QLatin1String("Log"))
            MostraFormulario(QStringLiteral("FrmVisLog"), true);
        else if (chave == QLatin1String("Ajuda")) {
            // The active form's name tells the help which topic to open; with no sub-window active
            // an empty name is passed.
            QMdiSubWindow* ativa = m_mdi->activeSubWindow();
            ModuloAjuda::AbreAjuda(m_ctx, ativa && ativa->widget() ? ativa->widget()->objectName() : QString());
        } else if (chave == QLatin1String("Sair"))
            close();
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
    }
}

// Does nothing when the service is not registered; AtualizaDisponibilidade disables the menu item
// in that case.
void Principal::GeraIndices()
{
    // The installer's own command: the question, the hourglass and the error report are there.
    if (auto* instalador = m_ctx.Servicos().Procura<ServicoObjetosBanco>())
        instalador->VerificaBase();
}

// Outside programs are only started when installed: nothing downloaded is ever run.
void Principal::Atualiza()
{
    const QString programa = m_ctx.Caminho(QStringLiteral("YemAtualiza.exe"));
    if (!QFileInfo::exists(programa)) {
        m_ctx.dialogos->Mensagem(
            QStringLiteral("Yem Atualiza não encontrado, favor entrar em contato com a Yem Informática"),
            Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    // The window is minimised only if the program really started, so a failed start leaves it in
    // view.
    if (IniciaProcesso(programa, {QStringLiteral("TORNAVO")}, false))
        showMinimized();
}

void Principal::Suporte()
{
    const QString programa = m_ctx.Caminho(QStringLiteral("Util/SuporteYEM.exe"));
    if (!QFileInfo::exists(programa)) {
        m_ctx.dialogos->Mensagem(
            QStringLiteral("Suporte Yem não encontrado, favor entrar em contato com a Yem Informática"),
            Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    // A file that exists without execute permission gets its own message, since trying to start it
    // would just fail.
    if (!QFileInfo(programa).isExecutable()) {
        m_ctx.dialogos->Mensagem(
            QStringLiteral("É necessário executar o Tornavo como Administrador para poder rodar o suporte."),
            Dialogos::Icone::Informacao, QStringLiteral("Suporte"));
        return;
    }
    if (IniciaProcesso(programa, {}, false))
        showMinimized();
}

// ------------------------------------------------------------------ user, timer, commands

int Principal::ID_Usuario() const
{
    return m_ctx.IdUsuario;
}

// With tipo 0 the text joins company and user, with 1 it is the company, with any other value the
// user. User id 0 has no record to read, so it gets fixed texts without touching the database.
// Errors are reported and give an empty text.
QString Principal::Busca_Usuario(int tipo)
{
    if (m_ctx.IdUsuario == 0)
        return tipo == 0 || tipo == 1 ? QStringLiteral("Usuário: Yem") : QStringLiteral("Yem");
    try {
        DBFunc* db = m_ctx.DBPrincipal;
        if (!db)
            throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (banco de dados principal)"));
        // The inner joins require the user's group and that group's company to exist; if either is
        // missing there is no row and the result is empty.
        const RecordsetPtr rs = db->CarregaRecordset(
            QStringLiteral("select u.UsuNom, e.EmpFan from CadUsu u inner join CadGruNivel g on g.Id = u.Id_GruTez "
                           "inner join CadEmp e on e.Codigo = g.IdEmpresa where u.Id_Usu = ")
            % db->LiteralInteiro(m_ctx.IdUsuario));
        if (!rs)
            throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Não foi possível ler o usuário."));
        if (rs->RecordCount() == 0)
            return QString();
        rs->MoveFirst();
        const QString usuario = ProperCase(RuntimeVB::TextoDe(rs->Value(QStringLiteral("UsuNom"))));
        const QString empresa = ProperCase(RuntimeVB::TextoDe(rs->Value(QStringLiteral("EmpFan"))));
        if (tipo == 0)
            return QStringLiteral("Empresa: ") + empresa + QStringLiteral(" - Usuário: ") + usuario;
        return tipo == 1 ? empresa : usuario;
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
        return QString();
    }
}

// Each tick updates the clock panels, tests the connection and looks for the maintenance file.
// While that file is present, the title counts down to the exit.
void Principal::Timer1_Timer()
{
    try {
        const QDateTime agora = m_ctx.relogio->Agora();
        DefinePainel(6, agora.toString(QStringLiteral("hh:mm")));
        DefinePainel(7, agora.toString(QStringLiteral("dd/MM/yyyy")));
        if (m_ctx.DBPrincipal)
            m_ctx.DBPrincipal->TestaConexao(false);
        if (!QFileInfo::exists(m_ctx.Caminho(QStringLiteral("manutencao.tmp"))))
            return;
        // The first sighting fixes the start of the countdown and starts the maintenance program
        // once; later ticks find the time valid and do not start it again.
        if (!m_manutencaoVista.isValid()) {
            m_manutencaoVista = agora;
            IniciaProcesso(m_ctx.Caminho(QStringLiteral("Manutencao.exe")), {}, true);
        }
        const qint64 s = m_manutencaoVista.secsTo(agora);
        // With ticks every 5 seconds the title shows about 60, 55, 50 and so on, and the program
        // ends on the first tick at which 60 seconds or more have passed. Elapsed time is measured
        // by the clock, so a late tick does not lengthen the wait.
        if (s < kSegundosManutencao) {
            setWindowTitle(NomeProduto().toUpper() + QStringLiteral(" - ") + kNomeCompleto
                           + QStringLiteral(" - ira fechar em ") + QString::number(kSegundosManutencao - s)
                           + QStringLiteral(" segundos."));
            QApplication::beep();
        } else {
            // At once: no question, no form unloaded.
            m_encerrando = true;
            Encerra();
        }
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
    }
}

void Principal::IniciaCanalComandos()
{
    m_canal = new QLocalServer(this);
    m_canal->setObjectName(QStringLiteral("CanalComandos"));
    // Only processes of the same user may connect to the socket.
    m_canal->setSocketOptions(QLocalServer::UserAccessOption);
    const QString nome = NomeCanalComandos(m_ctx);
    // A socket left by a copy that ended without closing would refuse the name.
    QLocalServer::removeServer(nome);
    // If the name cannot be taken, the window works on without the command channel and without a
    // message.
    if (!m_canal->listen(nome))
        return;
    connect(m_canal, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QLocalSocket* s = m_canal->nextPendingConnection()) {
            // The socket would otherwise stay alive as a child of the server until the window
            // closes.
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Complete lines run as they arrive, and a partial one waits in the buffer. After
            // "Posicao=12\nPosi" only the first line runs; when the sender closes its side, tudo
            // is true and the remainder runs even without a line break.
            auto le = [this, s](bool tudo) {
                while (s->canReadLine())
                    ExecutaComandoExterno(QString::fromUtf8(s->readLine()).trimmed());
                if (tudo && s->bytesAvailable() > 0)
                    ExecutaComandoExterno(QString::fromUtf8(s->readAll()).trimmed());
            };
            connect(s, &QLocalSocket::readyRead, this, [le] { le(false); });
            connect(s, &QLocalSocket::readChannelFinished, this, [le] { le(true); });
        }
    });
}

// Reads a command as parts separated by semicolons, each of the form name=value.
// "Posicao=123;Outro=1" opens the positions of 123 and skips the second part. An empty command
// does nothing; any other brings the window forward, even if no part is recognised.
void Principal::ExecutaComandoExterno(const QString& comando)
{
    if (comando.isEmpty())
        return;
    raise();
    activateWindow();
    try {
        for (const QString& parte : comando.split(QLatin1Char(';'))) {
            // The split is at the first equals sign, so the value may contain others. The name is
            // trimmed and case-sensitive, while the value is passed on as it came.
            const int igual = parte.indexOf(QLatin1Char('='));
            if (igual < 0)
                continue;
            if (parte.left(igual).trimmed() != QLatin1String("Posicao"))
                continue;
            // A command from outside needs the same right as the menu; without it the part is
            // skipped without a message.
            if (!ClsAcesso(&m_ctx).Liberado(QStringLiteral("MnPos")))
                continue;
            // the positions editor's library loads it (one that is editing is only brought up)
            if (m_ctx.Servicos().Tem<TelaContratada<TelaPosicoesOS>>())
                AbreTela(m_ctx, TelaPosicoesOS{parte.mid(igual + 1)});
        }
    } catch (...) {
        TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
    }
}

// ------------------------------------------------------------------ frame events, closing

bool Principal::eventFilter(QObject* objeto, QEvent* evento)
{
    // Close events seen here come from the forms that MostraFormulario put under this filter; the
    // viewport is left out because it is filtered for other reasons.
    if (evento->type() == QEvent::Close && objeto != m_mdi->viewport()) {
        auto* form = qobject_cast<QWidget*>(objeto);
        auto* janela = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
        // The check is delayed to the next turn of the event loop and tied to the sub-window, so
        // it is dropped if that is destroyed first. The guarded pointer covers a form deleted
        // meanwhile. When the sub-window itself was closed it is no longer visible, and nothing
        // more is done.
        if (janela) {
            // Whether the form accepted its close is known only after it has handled it.
            QTimer::singleShot(0, janela, [janela, f = QPointer<QWidget>(form)] {
                if (f && !f->isVisible() && janela->isVisible())
                    janela->close();
            });
        }
        // The form must still receive its close event, as it may refuse it.
        return false;
    }
    if (objeto == m_mdi->viewport()) {
        if (evento->type() == QEvent::Resize) {
            // Resizes that end at the size already painted do not cause another drawing.
            if (static_cast<QResizeEvent*>(evento)->size() != m_tamanhoFundo)
                DefineFundo();
        }
        if (evento->type() == QEvent::MouseButtonDblClick && m_ctx.LoginFabricante) {
            MostraFormulario(QStringLiteral("FrmCadFormula"), true);
            return true;
        }
        if (evento->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(evento);
            // The combination is the right button with both Shift and Ctrl held; other presses go
            // on to the normal handling.
            if (m->button() == Qt::RightButton && (m->modifiers() & Qt::ShiftModifier)
                && (m->modifiers() & Qt::ControlModifier)) {
                try {
                    // The older material report answers to the material report's right.
                    if (ClsAcesso(&m_ctx).Liberado(QStringLiteral("mnuRelMatPro")))
                        MostraFormulario(QStringLiteral("FrmRelMatPro"), true);
                } catch (...) {
                    TrataErro(m_ctx, QString(), m_ctx.DBPrincipal);
                }
                // The click is consumed even when the right is denied, so nothing else reacts to
                // it.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void Principal::closeEvent(QCloseEvent* evento)
{
    // The exit was already decided, by an earlier answer or by the maintenance timer, so there is
    // neither a question nor a second clean-up.
    if (m_encerrando) {
        evento->accept();
        return;
    }
    // A negative answer rejects the event, and nothing has been closed or released at that point.
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente sair?"), m_ctx.TituloPrograma)) {
        evento->ignore();
        return;
    }
    // Set before the windows are closed, so a close event that comes back to this window meanwhile
    // passes straight through. A form that refuses to close does not stop the exit.
    m_encerrando = true;
    m_mdi->closeAllSubWindows();
    // Other top-level windows would outlive the MDI area; menus are also top-level widgets and are
    // left out, as they belong to their own windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isWindow() && !qobject_cast<QMenu*>(w))
            w->close();
    auto* trava = m_ctx.Servicos().Procura<ServicoTravaUsuario>();
    // The lock is released only for a real user, since id 0 has no record. A failure is swallowed
    // on purpose of the exit: at this point it must neither raise a message nor keep the window
    // open.
    if (m_ctx.IdUsuario != 0 && trava) {
        try {
            trava->LiberaTravaUsuario();
        } catch (...) {}
    }
    evento->accept();
    // Comes last, after the lock is released, because it asks the event loop to end.
    Encerra();
}
