#include "formkit/ExportacaoGrid.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ClsColuna.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/sistema/FrmImp.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTableView>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

namespace ModuloImpressao {

namespace {

// How often a long export reports and looks at the cancel request.
constexpr int kPassoProgresso = 1000;
// Excel's own limits.
constexpr int kMaxLinhasPlanilha = 1048576;
constexpr int kMaxTextoCelula = 32767;

const QString kFormatoMoeda = QStringLiteral("_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)");
const QString kSemInformacaoExcel = QStringLiteral("Não existe informação disponível para mandar para o Excel.");
const QString kPerguntaGrande = QStringLiteral("Relatório muito extenso, deseja gerar um arquivo Xlsx?");
const QString kTituloGrande = QStringLiteral("Arquivo muito grande");

enum class Grupo { Inteiro, Decimal, Moeda, DataHora, DataOuHora, Logico, Texto };

Grupo GrupoDoTipo(int tipo)
{
    switch (tipo) {
    case 20:
    case 3:
    case 2:
    case 16:
    case 21:
    case 19:
    case 18:
    case 17: return Grupo::Inteiro;
    case 14:
    case 5:
    case 131:
    case 139:
    case 4: return Grupo::Decimal;
    case 6: return Grupo::Moeda;
    case 135: return Grupo::DataHora;
    case 7:
    case 133:
    case 134: return Grupo::DataOuHora;
    case 11: return Grupo::Logico;
    default: return Grupo::Texto;
    }
}

int TipoDoValor(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: return 3;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return 20;
    case QMetaType::Double:
    case QMetaType::Float: return 5;
    case QMetaType::QDateTime: return 135;
    case QMetaType::QDate: return 133;
    case QMetaType::QTime: return 134;
    case QMetaType::Bool: return 11;
    default: return 202;
    }
}

QAbstractItemModel* Mutavel(const QAbstractItemModel* m)
{
    return const_cast<QAbstractItemModel*>(m);
}

// All rows, fetching the rest first from a model that pages lazily: an export takes everything.
int TotalLinhas(const GradeExportacao& g)
{
    if (!g.Modelo)
        return 0;
    QAbstractItemModel* m = Mutavel(g.Modelo);
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    return m->rowCount();
}

QVariant Valor(const GradeExportacao& g, int linha, const ColunaGrid& c)
{
    const QModelIndex i = g.Modelo->index(linha, c.Coluna);
    QVariant v = i.data(Qt::EditRole);
    if (!v.isValid())
        v = i.data(Qt::DisplayRole);
    return v;
}

QString Texto(const GradeExportacao& g, int linha, const ColunaGrid& c)
{
    return g.Modelo->index(linha, c.Coluna).data(Qt::DisplayRole).toString();
}

bool Nulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Reports every kPassoProgresso rows; true when the export must stop.
bool Avanca(Progresso* p, int feitas, int total)
{
    if (!p || (feitas % kPassoProgresso != 0 && feitas != total))
        return false;
    p->DefineTexto(QStringLiteral("Registro ") + QString::number(feitas) + QStringLiteral("  de  ")
                   + QString::number(total));
    p->Processa();
    const auto* c = dynamic_cast<ProgressoExportacao*>(p);
    return c && c->Cancelado();
}

// A name beside the final file for the file being written, so a failed or cancelled export
// never leaves a half-written file under the final name.
QString CaminhoParcial(const QString& caminho)
{
    const QFileInfo fi(caminho);
    return fi.absoluteDir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".parcial-")
                                     + QString::number(QRandomGenerator::global()->generate(), 16));
}

QByteArray Utf8(const QString& s)
{
    return (s.size() > kMaxTextoCelula ? s.left(kMaxTextoCelula) : s).toUtf8();
}

// The sheet's day number, from the date and time as shown: no time-zone lookup per cell.
double SerialDe(const QDate& d, const QTime& t)
{
    static const QDate zero(1899, 12, 30);
    return static_cast<double>(zero.daysTo(d)) + (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

double Serial(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QTime: return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QDate: return SerialDe(v.toDate(), QTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return SerialDe(dt.date(), dt.time());
    }
    default: return RuntimeVB::SerialDaData(RuntimeVB::CDate(v));
    }
}

// Whether the value's text shows a date ("/"): a time alone lies on the runtime's day zero.
bool TemData(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return true;
    case QMetaType::QTime: return false;
    case QMetaType::QDateTime: return v.toDateTime().date() != QDate(1899, 12, 30);
    default: return RuntimeVB::TextoDe(v).contains(QLatin1Char('/'));
    }
}

bool EhData(const QVariant& v)
{
    const int t = v.typeId();
    if (t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime)
        return true;
    return t == QMetaType::QString && RuntimeVB::IsDate(v);
}

bool EhNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: return RuntimeVB::IsNumeric(v);
    default: return false;
    }
}

// Excel's old palette: index 15 grey 25%, 24 the pale blue of the totals and headers.
lxw_color_t CorDoIndice(int indice)
{
    switch (indice) {
    case 15: return 0xC0C0C0;
    case 24: return 0xCCCCFF;
    default: return LXW_COLOR_WHITE;
    }
}

class Formatos {
public:
    explicit Formatos(lxw_workbook* wb) : m_wb(wb) {}
    lxw_format* Obtem(const QString& numero, bool negrito, int tamanho, int cor, bool borda,
                      uint8_t alinhamento = LXW_ALIGN_NONE)
    {
        const QString chave = numero + QLatin1Char('|') + QString::number(negrito) + QLatin1Char('|')
            + QString::number(tamanho) + QLatin1Char('|') + QString::number(cor) + QLatin1Char('|')
            + QString::number(borda) + QLatin1Char('|') + QString::number(alinhamento);
        if (lxw_format* f = m_cache.value(chave))
            return f;
        lxw_format* f = workbook_add_format(m_wb);
        if (!numero.isEmpty())
            format_set_num_format(f, numero.toUtf8().constData());
        if (negrito)
            format_set_bold(f);
        if (tamanho > 0)
            format_set_font_size(f, tamanho);
        if (cor > 0)
            format_set_bg_color(f, CorDoIndice(cor));
        if (borda)
            format_set_border(f, LXW_BORDER_THIN);
        if (alinhamento != LXW_ALIGN_NONE)
            format_set_align(f, alinhamento);
        m_cache.insert(chave, f);
        return f;
    }

private:
    lxw_workbook* m_wb;
    QHash<QString, lxw_format*> m_cache;
};

struct ColunaPlanilha {
    const ColunaGrid* grid = nullptr;
    Grupo grupo = Grupo::Texto;
    bool total = false;
    double soma = 0;
    int largura = 0;          // characters, for the column width
    lxw_format* f[2][2] = {}; // [0 date or plain, 1 time][odd sheet row]
};

uint8_t AlinhamentoCabecalho(int alinhamento)
{
    switch (alinhamento) {
    case 1: return LXW_ALIGN_RIGHT;
    case 2: return LXW_ALIGN_CENTER;
    default: return LXW_ALIGN_LEFT;
    }
}

int Caracteres(const QVariant& v, Grupo g)
{
    switch (g) {
    case Grupo::DataHora:
    case Grupo::DataOuHora: return 11;
    case Grupo::Inteiro:
    case Grupo::Decimal:
    case Grupo::Moeda: {
        const double d = std::abs(v.toDouble());
        const int digitos = d < 10 ? 1 : static_cast<int>(std::log10(d)) + 1;
        return digitos + digitos / 3 + (g == Grupo::Inteiro ? 1 : 4) + (g == Grupo::Moeda ? 3 : 0);
    }
    default: return static_cast<int>(v.toString().size());
    }
}

QVector<int> ListaTotais(const QString& lista)
{
    QVector<int> r;
    for (const QString& p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        // The sheet letter is 65 + n, so only columns A to Z can carry a total.
        if (ok && n >= 0 && n < 26)
            r.append(n);
    }
    return r;
}

class ProgressoJanela : public ProgressoExportacao {
public:
    ProgressoJanela(const ContextoSistema& ctx, QWidget* host, int total) : m_host(host)
    {
        if (m_host)
            m_legenda = m_host->windowTitle();
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) && total > kPassoProgresso) {
            m_dialogo = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancelar"), 0, total, m_host);
            m_dialogo->setWindowTitle(ctx.TituloPrograma);
            m_dialogo->setWindowModality(Qt::WindowModal);
            m_dialogo->setMinimumDuration(500);
        }
    }
    ~ProgressoJanela() override
    {
        if (m_host)
            m_host->setWindowTitle(m_legenda);
    }
    QString Texto() const override { return m_texto; }
    void DefineTexto(const QString& texto) override
    {
        m_texto = texto;
        if (m_host)
            m_host->setWindowTitle(texto);
        if (m_dialogo) {
            m_dialogo->setLabelText(texto);
            m_dialogo->setValue(std::min(m_dialogo->maximum(), texto.section(QLatin1Char(' '), 1, 1).toInt()));
        }
    }
    void Processa() override { QCoreApplication::processEvents(); }
    bool Cancelado() const override { return m_dialogo && m_dialogo->wasCanceled(); }

private:
    QWidget* m_host;
    QString m_legenda;
    QString m_texto;
    std::unique_ptr<QProgressDialog> m_dialogo;
};

Dialogos& Caixas(ContextoSistema& ctx)
{
    return *ctx.dialogos;
}

bool Abre(const ContextoSistema& ctx, const QString& arquivo)
{
    return AbreArquivo(ctx, arquivo) > 32;
}

void MostraFalha(ContextoSistema& ctx, const QString& erro)
{
    if (!erro.isEmpty())
        Caixas(ctx).Mensagem(erro, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

QString ParametroHtml(const ContextoSistema& ctx)
{
    if (!ctx.DBPrincipal)
        return QString();
    try {
        return LeParametroTez(ctx, QStringLiteral("ExportaGridHTML"), QString()).toString().trimmed();
    } catch (const ErroSistema&) {
        return QString(); // an older database without the parameter exports as usual
    }
}

std::function<void()>& EscolhaImpressora()
{
    static std::function<void()> escolha;
    return escolha;
}

} // namespace

QString LetraColuna(int n)
{
    QString r;
    for (++n; n > 0; n = (n - 1) / 26)
        r.prepend(QChar(u'A' + (n - 1) % 26));
    return r;
}

// ---- Describing a grid -------------------------------------------------------------------------

GradeExportacao DescreveModelo(const QAbstractItemModel& modelo, const ColecaoColunas* colunas)
{
    GradeExportacao g;
    g.Modelo = &modelo;
    const int n = modelo.columnCount();
    const auto* mr = qobject_cast<const ModeloRecordset*>(&modelo);
    const bool porPosicao = colunas && colunas->Conta() == n;
    const int amostra = std::min(modelo.rowCount(), 50);
    for (int i = 0; i < n; ++i) {
        ColunaGrid c;
        c.Coluna = i;
        c.Rotulo = modelo.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        c.Campo = mr && mr->Dados() && i < mr->Dados()->FieldCount() ? mr->Dados()->Field(i).Name : c.Rotulo;
        const ClsColuna* d = nullptr;
        if (porPosicao)
            d = &colunas->Item(i);
        else if (colunas)
            d = colunas->Procura(c.Campo);
        if (d) {
            if (!d->Visivel)
                continue;
            if (!d->Nome().isEmpty())
                c.Campo = d->Nome();
            if (!d->Rotulo().isEmpty())
                c.Rotulo = d->Rotulo();
            if (d->Largura > 0)
                c.Largura = d->Largura;
            c.Alinhamento = d->Alinhamento;
        }
        const QVariant tipo = modelo.headerData(i, Qt::Horizontal, kPapelTipoADO);
        if (tipo.isValid())
            c.TipoADO = tipo.toInt();
        else if (mr && mr->Dados() && i < mr->Dados()->FieldCount())
            c.TipoADO = mr->Dados()->Field(i).Type;
        else if (d && d->Tipo == 3)
            c.TipoADO = 6;
        else if (d && d->Tipo == 2)
            c.TipoADO = 135;
        else {
            c.TipoADO = d && d->Tipo == 1 ? 202 : 0;
            for (int r = 0; r < amostra && c.TipoADO == 0; ++r) {
                const QVariant v = modelo.index(r, i).data(Qt::EditRole);
                if (!Nulo(v))
                    c.TipoADO = TipoDoValor(v);
            }
            if (c.TipoADO == 0)
                c.TipoADO = 202;
        }
        c.FormatoNumero = modelo.headerData(i, Qt::Horizontal, kPapelFormatoNumero).toString();
        c.Rodape = modelo.headerData(i, Qt::Horizontal, kPapelRodape).toString();
        g.Colunas.append(c);
    }
    return g;
}

GradeExportacao DescreveGrid(const QTableView& grid, const ColecaoColunas* colunas)
{
    if (!grid.model())
        return {};
    GradeExportacao todas = DescreveModelo(*grid.model(), colunas);
    GradeExportacao g;
    g.Modelo = todas.Modelo;
    g.Legenda = grid.windowTitle();
    const QHeaderView* h = grid.horizontalHeader();
    QVector<ColunaGrid> visiveis;
    for (int v = 0; v < h->count(); ++v) {
        const int logica = h->logicalIndex(v);
        if (grid.isColumnHidden(logica))
            continue;
        for (const ColunaGrid& c : todas.Colunas)
            if (c.Coluna == logica) {
                ColunaGrid x = c;
                if (!(colunas && x.Largura != 1440))
                    x.Largura = grid.columnWidth(logica) * 15.0;
                visiveis.append(x);
            }
    }
    g.Colunas = visiveis;
    return g;
}

// ---- XLSX ------------------------------------------------------------------------------------

ResultadoExportacao GravaXlsx(const GradeExportacao& g, const QString& caminho, const OpcoesExcel& o,
                              Progresso* progresso, QString* erro)
{
    const int linhas = TotalLinhas(g);
    const bool titulo = o.Formatado && !o.Titulo.isEmpty();
    const int deslocamento = o.Formatado ? std::max(0, o.Deslocamento) : 0;
    const int cabecalho = (titulo ? 1 : 0) + deslocamento; // sheet rows from 0
    const int ultima = cabecalho + linhas;
    if (ultima + 4 >= kMaxLinhasPlanilha || g.Colunas.size() > 16384) {
        if (erro)
            *erro = QStringLiteral("A planilha não comporta %1 linhas.").arg(linhas);
        return ResultadoExportacao::Falhou;
    }

    const QString parcial = CaminhoParcial(caminho);
    const QByteArray nomeParcial = QFile::encodeName(parcial);
    const QByteArray pastaTemp = QFile::encodeName(QFileInfo(caminho).absolutePath());
    lxw_workbook_options opcoesLivro = {};
    opcoesLivro.constant_memory = LXW_TRUE;
    opcoesLivro.use_zip64 = LXW_TRUE;
    opcoesLivro.tmpdir = const_cast<char*>(pastaTemp.constData());
    lxw_workbook* wb = workbook_new_opt(nomeParcial.constData(), &opcoesLivro);
    if (!wb) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o arquivo %1.").arg(caminho);
        return ResultadoExportacao::Falhou;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Plan1");
    Formatos fmt(wb);
    const int tamanho = o.Formatado ? 12 : 0;

    const QVector<int> totais = o.Formatado ? ListaTotais(o.ColunasTotal) : QVector<int>();
    QVector<ColunaPlanilha> cols(g.Colunas.size());
    for (int i = 0; i < cols.size(); ++i) {
        ColunaPlanilha& c = cols[i];
        c.grid = &g.Colunas[i];
        c.grupo = o.SomenteTexto ? Grupo::Texto : GrupoDoTipo(c.grid->TipoADO);
        c.total = totais.contains(i);
        c.largura = static_cast<int>(c.grid->Rotulo.size()) + 2;
        QString numero[2];
        switch (c.grupo) {
        case Grupo::Inteiro: numero[0] = numero[1] = QStringLiteral("0"); break;
        case Grupo::Decimal: numero[0] = numero[1] = QStringLiteral("#,##0.00"); break;
        case Grupo::Moeda: numero[0] = numero[1] = kFormatoMoeda; break;
        case Grupo::DataHora:
            numero[0] = QStringLiteral("dd/mm/yyyy");
            numero[1] = QStringLiteral("[$-F400]h:mm:ss AM/PM");
            break;
        case Grupo::DataOuHora:
            numero[0] = QStringLiteral("dd/mm/yyyy");
            numero[1] = QStringLiteral("hh:mm");
            break;
        default: numero[0] = numero[1] = QStringLiteral("@"); break;
        }
        for (int v = 0; v < 2; ++v)
            for (int impar = 0; impar < 2; ++impar)
                c.f[v][impar] = fmt.Obtem(numero[v], false, tamanho, o.Cor && impar ? 15 : 0, c.total);
    }

    // The chart's descriptors get their sheet cells as the columns are laid out.
    QVector<ClsColuna*> grafico;
    int colunaGrafico0 = -1, colunaGrafico1 = -1;
    if (o.Formatado && o.Grafico) {
        for (int i = 0; i < cols.size(); ++i)
            if (ClsColuna* d = o.Grafico->Procura(cols[i].grid->Campo)) {
                d->ExcelColuna = LetraColuna(i);
                d->ExcelLinhaInicio = cabecalho + 1;
                d->ExcelLinhaFim = cabecalho + 1; // the last data row, once written
                grafico.append(d);
            }
        // The range runs from the first descriptor's column to the last one's, in the
        // collection's order.
        for (int k = 0; k < o.Grafico->Conta(); ++k) {
            const ClsColuna& d = o.Grafico->Item(k);
            if (!grafico.contains(const_cast<ClsColuna*>(&d)))
                continue;
            for (int i = 0; i < cols.size(); ++i)
                if (LetraColuna(i) == d.ExcelColuna) {
                    if (colunaGrafico0 < 0)
                        colunaGrafico0 = i;
                    colunaGrafico1 = i;
                }
        }
    }

    const int ultimaColuna = std::max(0, static_cast<int>(cols.size()) - 1);
    if (titulo) {
        lxw_format* ft = fmt.Obtem(QString(), true, 12, o.Cor ? 15 : 0, false, LXW_ALIGN_CENTER);
        if (ultimaColuna > 0)
            worksheet_merge_range(ws, 0, 0, 0, static_cast<lxw_col_t>(ultimaColuna), Utf8(o.Titulo).constData(), ft);
        else
            worksheet_write_string(ws, 0, 0, Utf8(o.Titulo).constData(), ft);
    }
    for (int i = 0; i < cols.size(); ++i) {
        lxw_format* fc = o.Formatado
            ? fmt.Obtem(QString(), true, 12, o.Cor ? 24 : 0, false, AlinhamentoCabecalho(cols[i].grid->Alinhamento))
            : nullptr;
        worksheet_write_string(ws, static_cast<lxw_row_t>(cabecalho), static_cast<lxw_col_t>(i),
                               Utf8(cols[i].grid->Rotulo).constData(), fc);
    }

    bool cancelado = false;
    for (int r = 0; r < linhas && !cancelado; ++r) {
        const auto linha = static_cast<lxw_row_t>(cabecalho + 1 + r);
        const int impar = (linha + 1) % 2; // sheet rows from 1
        for (int i = 0; i < cols.size(); ++i) {
            ColunaPlanilha& c = cols[i];
            const auto col = static_cast<lxw_col_t>(i);
            if (o.SomenteTexto) {
                const QString t = Texto(g, r, *c.grid);
                c.largura = std::max(c.largura, static_cast<int>(t.size()));
                if (!t.isEmpty())
                    worksheet_write_string(ws, linha, col, Utf8(t).constData(), c.f[0][impar]);
                continue;
            }
            const QVariant v = Valor(g, r, *c.grid);
            if (Nulo(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
                if (c.total || (o.Cor && impar))
                    worksheet_write_blank(ws, linha, col, c.f[0][impar]);
                continue;
            }
            switch (c.grupo) {
            case Grupo::Inteiro:
            case Grupo::Decimal:
            case Grupo::Moeda:
                if (EhNumero(v)) {
                    const double d = RuntimeVB::CDbl(v);
                    c.soma += d;
                    worksheet_write_number(ws, linha, col, d, c.f[0][impar]);
                } else {
                    worksheet_write_string(ws, linha, col, Utf8(v.toString()).constData(), c.f[0][impar]);
                }
                break;
            case Grupo::DataHora:
            case Grupo::DataOuHora:
                if (EhData(v)) {
                    int variante = 0;
                    if (c.grupo == Grupo::DataHora) {
                        // The time format only where the value has a time of day.
                        const QVariant dt = v.typeId() == QMetaType::QString ? QVariant(RuntimeVB::CDate(v)) : v;
                        variante = dt.typeId() == QMetaType::QDateTime && dt.toDateTime().time() != QTime(0, 0) ? 1 : 0;
                    } else {
                        variante = TemData(v) ? 0 : 1;
                    }
                    worksheet_write_number(ws, linha, col, Serial(v), c.f[variante][impar]);
                } else {
                    worksheet_write_string(ws, linha, col, Utf8(v.toString()).constData(), c.f[0][impar]);
                }
                break;
            case Grupo::Logico: worksheet_write_boolean(ws, linha, col, v.toBool(), c.f[0][impar]); break;
            case Grupo::Texto:
                if (v.typeId() != QMetaType::QString && EhNumero(v))
                    worksheet_write_number(ws, linha, col, v.toDouble(), c.f[0][impar]);
                else
                    worksheet_write_string(ws, linha, col, Utf8(RuntimeVB::TextoDe(v)).constData(), c.f[0][impar]);
                break;
            }
            c.largura = std::max(c.largura, Caracteres(v, c.grupo));
        }
        cancelado = Avanca(progresso, r + 1, linhas);
    }
    if (cancelado) {
        lxw_workbook_free(wb);
        QFile::remove(parcial);
        return ResultadoExportacao::Cancelado;
    }

    int linhaNota = ultima + 1;
    if (!totais.isEmpty()) {
        const auto linhaTotal = static_cast<lxw_row_t>(ultima + 2);
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].total)
                worksheet_write_blank(ws, static_cast<lxw_row_t>(ultima + 1), static_cast<lxw_col_t>(i),
                                      cols[i].f[0][0]);
        lxw_format* ft = fmt.Obtem(QStringLiteral("#,##0.00"), true, 12, 24, false);
        for (int n : totais) {
            if (n >= cols.size())
                continue;
            const QString letra = QString(QChar(u'A' + n));
            // From the first data row down to the row above the sum (the blank one included).
            const QString formula = QStringLiteral("=SUM(%1%2:%1%3)").arg(letra).arg(cabecalho + 2).arg(ultima + 2);
            worksheet_write_formula_num(ws, linhaTotal, static_cast<lxw_col_t>(n), formula.toUtf8().constData(), ft,
                                        cols[n].soma);
        }
        linhaNota = ultima + 3;
    }
    if (o.Formatado && !o.Nota.isEmpty()) {
        const QStringList linhasNota = QString(o.Nota).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        for (int k = 0; k < linhasNota.size(); ++k)
            worksheet_write_string(ws, static_cast<lxw_row_t>(linhaNota + k), 0, Utf8(linhasNota[k]).constData(),
                                   nullptr);
    }

    lxw_format* texto = fmt.Obtem(QStringLiteral("@"), false, tamanho, 0, false);
    for (int i = 0; i < cols.size(); ++i) {
        const double largura = std::clamp(cols[i].largura * (o.Formatado ? 1.25 : 1.1) + 1.0, 8.43, 100.0);
        worksheet_set_column(ws, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), largura, texto);
    }
    if (o.Formatado)
        worksheet_fit_to_pages(ws, 1, 1);

    if (colunaGrafico0 >= 0 && linhas > 0) {
        for (ClsColuna* d : grafico)
            d->ExcelLinhaFim = ultima + 1;
        lxw_worksheet* ws2 = workbook_add_worksheet(wb, "Plan2");
        lxw_chart* grafico2 = workbook_add_chart(wb, LXW_CHART_COLUMN);
        int primeiraSerie = colunaGrafico0;
        const bool categorias = colunaGrafico1 > colunaGrafico0 && cols[colunaGrafico0].grupo == Grupo::Texto;
        if (categorias)
            primeiraSerie = colunaGrafico0 + 1;
        for (int i = primeiraSerie; i <= colunaGrafico1; ++i) {
            lxw_chart_series* s = chart_add_series(grafico2, nullptr, nullptr);
            chart_series_set_values(s, "Plan1", static_cast<lxw_row_t>(cabecalho + 1), static_cast<lxw_col_t>(i),
                                    static_cast<lxw_row_t>(ultima), static_cast<lxw_col_t>(i));
            chart_series_set_name_range(s, "Plan1", static_cast<lxw_row_t>(cabecalho), static_cast<lxw_col_t>(i));
            if (categorias)
                chart_series_set_categories(s, "Plan1", static_cast<lxw_row_t>(cabecalho + 1),
                                            static_cast<lxw_col_t>(colunaGrafico0), static_cast<lxw_row_t>(ultima),
                                            static_cast<lxw_col_t>(colunaGrafico0));
        }
        // 600 by 400 points; the chart's own size is 480 by 288 pixels.
        lxw_chart_options oc = {};
        oc.x_scale = 800.0 / 480.0;
        oc.y_scale = 533.0 / 288.0;
        worksheet_insert_chart_opt(ws2, 0, 0, grafico2, &oc);
        worksheet_activate(ws2);
    }

    const lxw_error r = workbook_close(wb);
    if (r != LXW_NO_ERROR) {
        QFile::remove(parcial);
        if (erro)
            *erro = QString::fromUtf8(lxw_strerror(r)) + QStringLiteral("   ") + QString::number(static_cast<int>(r));
        return ResultadoExportacao::Falhou;
    }
    if (std::rename(nomeParcial.constData(), QFile::encodeName(caminho).constData()) != 0) {
        QFile::remove(parcial);
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho);
        return ResultadoExportacao::Falhou;
    }
    return ResultadoExportacao::Gravado;
}

// ---- Delimited text and HTML ------------------------------------------------------------------

namespace {

QString CampoCsv(const QString& t)
{
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n'))
        && !t.contains(QLatin1Char('\r')))
        return t;
    return QLatin1Char('"') + QString(t).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString CampoTabulado(QString t)
{
    for (QChar& c : t)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return t;
}

// Writes through a save file: the final name appears only when everything was written.
template <class Corpo>
ResultadoExportacao GravaComo(const QString& caminho, QString* erro, Corpo&& corpo)
{
    QSaveFile arq(caminho);
    if (!arq.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = arq.errorString();
        return ResultadoExportacao::Falhou;
    }
    QTextStream s(&arq);
    s.setEncoding(QStringConverter::Utf8);
    if (!corpo(s)) {
        arq.cancelWriting();
        return ResultadoExportacao::Cancelado;
    }
    s.flush();
    if (!arq.commit()) {
        if (erro)
            *erro = arq.errorString();
        return ResultadoExportacao::Falhou;
    }
    return ResultadoExportacao::Gravado;
}

} // namespace

ResultadoExportacao GravaCsv(const GradeExportacao& g, const QString& caminho, Progresso* progresso, QString* erro)
{
    const int linhas = TotalLinhas(g);
    return GravaComo(caminho, erro, [&](QTextStream& s) {
        s.setGenerateByteOrderMark(true); // spreadsheet programs then read the accents
        QStringList campos;
        for (const ColunaGrid& c : g.Colunas)
            campos << CampoCsv(c.Rotulo);
        s << campos.join(QLatin1Char(';')) << "\r\n";
        for (int r = 0; r < linhas; ++r) {
            campos.clear();
            for (const ColunaGrid& c : g.Colunas)
                campos << CampoCsv(Texto(g, r, c));
            s << campos.join(QLatin1Char(';')) << "\r\n";
            if (Avanca(progresso, r + 1, linhas))
                return false;
        }
        return true;
    });
}

ResultadoExportacao GravaTextoTabulado(const GradeExportacao& g, const QString& caminho, Progresso* progresso,
                                       QString* erro)
{
    const int linhas = TotalLinhas(g);
    return GravaComo(caminho, erro, [&](QTextStream& s) {
        s << CampoTabulado(g.Legenda) << "\r\n";
        for (const ColunaGrid& c : g.Colunas)
            s << CampoTabulado(c.Rotulo) << '\t';
        s << "\r\n";
        for (int r = 0; r < linhas; ++r) {
            for (int i = 0; i < g.Colunas.size(); ++i) {
                if (i > 0)
                    s << '\t';
                s << CampoTabulado(Texto(g, r, g.Colunas[i]));
            }
            s << "\r\n";
            if (Avanca(progresso, r + 1, linhas))
                return false;
        }
        for (const ColunaGrid& c : g.Colunas)
            s << CampoTabulado(c.Rodape) << '\t';
        s << "\r\n";
        return true;
    });
}

ResultadoExportacao GravaHtml(const GradeExportacao& g, const QString& caminho, Progresso* progresso, QString* erro)
{
    const int linhas = TotalLinhas(g);
    return GravaComo(caminho, erro, [&](QTextStream& s) {
        s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << g.Legenda.toHtmlEscaped()
          << "</title>\n<style>table{border-collapse:collapse;font-family:Arial,sans-serif;font-size:10pt}"
             "td,th{border:1px solid #999;padding:2px 4px}.d{text-align:right}.c{text-align:center}</style>"
             "</head><body>\n<table>\n";
        if (!g.Legenda.isEmpty())
            s << "<caption>" << g.Legenda.toHtmlEscaped() << "</caption>\n";
        s << "<tr>";
        for (const ColunaGrid& c : g.Colunas)
            s << "<th>" << c.Rotulo.toHtmlEscaped() << "</th>";
        s << "</tr>\n";
        for (int r = 0; r < linhas; ++r) {
            s << "<tr>";
            for (const ColunaGrid& c : g.Colunas)
                s << (c.Alinhamento == 1       ? "<td class=\"d\">"
                          : c.Alinhamento == 2 ? "<td class=\"c\">"
                                               : "<td>")
                  << Texto(g, r, c).toHtmlEscaped() << "</td>";
            s << "</tr>\n";
            if (Avanca(progresso, r + 1, linhas))
                return false;
        }
        bool rodape = false;
        for (const ColunaGrid& c : g.Colunas)
            rodape = rodape || !c.Rodape.isEmpty();
        if (rodape) {
            s << "<tr>";
            for (const ColunaGrid& c : g.Colunas)
                s << "<th>" << c.Rodape.toHtmlEscaped() << "</th>";
            s << "</tr>\n";
        }
        s << "</table>\n</body></html>\n";
        return true;
    });
}

// ---- The grid routines ------------------------------------------------------------------------

bool ExportaXlsB(ContextoSistema& ctx, const GradeExportacao& g)
{
    Ampulheta ampulheta;
    const QString arquivo = RetornaArquivoTemp(QStringLiteral("xlsx"));
    OpcoesExcel o;
    o.Formatado = false;
    ProgressoJanela p(ctx, nullptr, TotalLinhas(g));
    QString erro;
    const ResultadoExportacao r = GravaXlsx(g, arquivo, o, &p, &erro);
    if (r == ResultadoExportacao::Falhou) {
        MostraFalha(ctx, erro);
        return false;
    }
    if (r == ResultadoExportacao::Cancelado)
        return false;
    Abre(ctx, arquivo);
    return true;
}

bool ExportaHTML(ContextoSistema& ctx, const GradeExportacao& g)
{
    const QString programa = ParametroHtml(ctx);
    if (programa.isEmpty())
        return false;
    const int linhas = TotalLinhas(g);
    if (linhas > ctx.MaxLinhasExcel && Caixas(ctx).Pergunta(kPerguntaGrande, kTituloGrande)) {
        ExportaXlsB(ctx, g);
        return true;
    }
    Ampulheta ampulheta;
    const QString arquivo = RetornaArquivoTemp(QStringLiteral("html"));
    ProgressoJanela p(ctx, nullptr, linhas);
    QString erro;
    const ResultadoExportacao r = GravaHtml(g, arquivo, &p, &erro);
    if (r == ResultadoExportacao::Falhou)
        MostraFalha(ctx, erro);
    else if (r == ResultadoExportacao::Gravado)
        // The program the parameter names gets the file as its one argument; no shell.
        QProcess::startDetached(programa, {arquivo});
    return true;
}

void ExportaGridExcelTexto(ContextoSistema& ctx, const GradeExportacao& g, const QString& ignorado,
                           bool& modoDelimitado)
{
    Q_UNUSED(ignorado);
    if (ExportaHTML(ctx, g))
        return;
    Ampulheta ampulheta;
    const int linhas = TotalLinhas(g);
    if (linhas > ctx.MaxLinhasExcel) {
        Caixas(ctx).Mensagem(QStringLiteral("Relatório muito grande, modo CSV será ativado, para poder exportar essa "
                                            "quantidade de registros."),
                             Dialogos::Icone::Informacao, ctx.TituloPrograma);
        modoDelimitado = true;
    }
    ProgressoJanela p(ctx, nullptr, linhas);
    QString erro;
    QString arquivo;
    ResultadoExportacao r;
    if (modoDelimitado) {
        arquivo = RetornaArquivoTemp(QStringLiteral("txt"));
        r = GravaTextoTabulado(g, arquivo, &p, &erro);
    } else {
        arquivo = RetornaArquivoTemp(QStringLiteral("xlsx"));
        OpcoesExcel o;
        o.Formatado = false;
        o.SomenteTexto = true;
        r = GravaXlsx(g, arquivo, o, &p, &erro);
    }
    if (r == ResultadoExportacao::Falhou)
        MostraFalha(ctx, erro);
    else if (r == ResultadoExportacao::Gravado)
        Abre(ctx, arquivo);
}

bool ExportaGridExcel(ContextoSistema& ctx, QWidget* host, const GradeExportacao& g, const OpcoesExcel& opcoes)
{
    if (!g.Modelo)
        return false;
    const int linhas = TotalLinhas(g);
    if (linhas == 0) {
        Caixas(ctx).Mensagem(kSemInformacaoExcel, Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        return false;
    }
    if (ExportaHTML(ctx, g))
        return true;
    if (linhas > ctx.MaxLinhasExcel && Caixas(ctx).Pergunta(kPerguntaGrande, kTituloGrande))
        return ExportaXlsB(ctx, g);

    Ampulheta ampulheta;
    const QString arquivo = RetornaArquivoTemp(QStringLiteral("xlsx"));
    QString erro;
    ResultadoExportacao r;
    {
        ProgressoJanela p(ctx, host, linhas);
        r = GravaXlsx(g, arquivo, opcoes, &p, &erro);
    }
    if (r == ResultadoExportacao::Falhou) {
        MostraFalha(ctx, erro);
        return false;
    }
    if (r == ResultadoExportacao::Cancelado)
        return false;
    Abre(ctx, arquivo);
    return true;
}

bool ExportaCSV(ContextoSistema& ctx, const GradeExportacao& g)
{
    Ampulheta ampulheta;
    const QString arquivo = RetornaArquivoTemp(QStringLiteral("csv"));
    ProgressoJanela p(ctx, nullptr, TotalLinhas(g));
    QString erro;
    const ResultadoExportacao r = GravaCsv(g, arquivo, &p, &erro);
    if (r == ResultadoExportacao::Falhou)
        MostraFalha(ctx, erro);
    if (r != ResultadoExportacao::Gravado)
        return false;
    Abre(ctx, arquivo);
    return true;
}

bool ExportaGrid(ContextoSistema& ctx, QTableView& grid, const ColecaoColunas* colunas, const QString& titulo)
{
    OpcoesExcel o;
    o.Titulo = titulo;
    return ExportaGridExcel(ctx, grid.window(), DescreveGrid(grid, colunas), o);
}

// ---- Printing ---------------------------------------------------------------------------------

void DefineEscolhaImpressora(std::function<void()> escolha)
{
    EscolhaImpressora() = std::move(escolha);
}

namespace {

QString TextoImpresso(const QVariant& v, const ColunaGrid& c)
{
    if (Nulo(v))
        return QString();
    switch (c.TipoADO) {
    case 5:
    case 6:
        if (c.FormatoNumero.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("R$ ") + RuntimeVB::Format(v, QStringLiteral("#,##0.00"));
        if (c.FormatoNumero.startsWith(QLatin1String("#,##0")))
            return RuntimeVB::Format(v, c.FormatoNumero);
        return RuntimeVB::TextoDe(v);
    case 7:
    case 133:
    case 134:
    case 135:
        return RuntimeVB::Format(v,
                                 RuntimeVB::TextoDe(v).contains(QLatin1Char('/')) ? QStringLiteral("dd/mm/yyyy")
                                                                                  : QStringLiteral("hh:mm"));
    default: return RuntimeVB::TextoDe(v);
    }
}

int CodigoInstalacao(const ContextoSistema& ctx)
{
    if (!ctx.DBPrincipal)
        return 0;
    try {
        return LeParametro(ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toInt();
    } catch (const ErroSistema&) {
        return 0;
    }
}

// The printer a grid is printed on: the one given, else the one the clerk chooses now (the
// choice step the program set, else the printer-choice dialog: its OK makes the printer chosen
// the program's, Esc keeps the current one), kept in propria for the caller's scope.
ObjetoImpressora& ImpressoraDoGrid(const ContextoSistema& ctx, ObjetoImpressora* destino,
                                   std::unique_ptr<ObjetoImpressora>& propria, const QString& documento)
{
    if (destino)
        return *destino;
    if (EscolhaImpressora()) {
        EscolhaImpressora()();
    } else {
        FrmImp escolha(ctx);
        escolha.setWindowTitle(QStringLiteral("Escolha de impressora (Imprimindo %1)").arg(documento));
        escolha.exec();
    }
    propria = ObjetoImpressora::ParaImpressora(ctx, QString(), QPageLayout::Portrait, documento);
    return *propria;
}

} // namespace

void ImprimeGrid(ContextoSistema& ctx, const GradeExportacao& g, const QString& titulo, QString& subtitulo,
                 int orientacao, const QString& total, double tamanhoFonte, ObjetoImpressora* destino)
{
    const int linhas = TotalLinhas(g);
    if (linhas == 0) {
        Caixas(ctx).Mensagem(QStringLiteral("Não existe informação disponível para imprimir."),
                             Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        return;
    }
    std::unique_ptr<ObjetoImpressora> propria;
    ObjetoImpressora& imp = ImpressoraDoGrid(ctx, destino, propria, titulo);
    Ampulheta ampulheta;
    imp.DefineOrientacao(orientacao == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    imp.DefineFontName(QStringLiteral("Arial"));
    imp.DefineFontSize(tamanhoFonte);
    imp.DefineFontBold(false);
    imp.DefineFontItalic(false);

    if (CodigoInstalacao(ctx) == 42)
        subtitulo += (subtitulo.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Usuário: ")
            + ctx.NomeUsuario;

    const double esquerda = imp.ScaleLeft;
    const auto regra = [&] {
        imp.Imprime();
        imp.Linha(esquerda, imp.CurrentY, esquerda + imp.ScaleWidth(), imp.CurrentY);
        imp.CurrentY += 30;
        imp.CurrentX = esquerda;
    };
    const auto cabecalho = [&] {
        const QDateTime agora = ctx.relogio ? ctx.relogio->Agora() : QDateTime::currentDateTime();
        imp.DefineFontBold(true);
        imp.DefineFontSize(12);
        imp.CurrentX = esquerda;
        imp.ImprimeSemQuebra(titulo);
        const QString direita = agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   ")
            + agora.toString(QStringLiteral("HH:mm")) + QStringLiteral("   Pág: ") + QString::number(imp.Page());
        imp.CurrentX = esquerda + imp.ScaleWidth() - imp.TextWidth(direita);
        imp.Imprime(direita);
        imp.DefineFontBold(false);
        imp.DefineFontSize(tamanhoFonte);
        if (!subtitulo.isEmpty())
            imp.Imprime(subtitulo);
        imp.Imprime();
        imp.DefineFontBold(true);
        imp.DefineFontItalic(true);
        double x = esquerda;
        for (const ColunaGrid& c : g.Colunas) {
            const double slot = c.Largura + 100;
            imp.CurrentX = c.Alinhamento == 1 ? x + slot - imp.TextWidth(c.Rotulo) : x;
            imp.ImprimeSemQuebra(c.Rotulo);
            x += slot;
        }
        imp.DefineFontItalic(false);
        regra();
        imp.DefineFontBold(false);
    };

    int paginaComCabecalho = 0;
    for (int r = 0; r < linhas; ++r) {
        if (paginaComCabecalho != imp.Page()) {
            cabecalho();
            paginaComCabecalho = imp.Page();
        }
        double x = esquerda;
        for (const ColunaGrid& c : g.Colunas) {
            const double slot = c.Largura + 100;
            QString t = TextoImpresso(Valor(g, r, c), c);
            if (c.Alinhamento == 1) {
                imp.CurrentX = x + slot - imp.TextWidth(t);
            } else {
                if (imp.TextWidth(t) >= c.Largura)
                    t = CortaTextoLargura(imp, t, c.Largura - 1);
                imp.CurrentX = x;
            }
            imp.ImprimeSemQuebra(t);
            x += slot;
        }
        regra();
        if (imp.ScaleHeight() + imp.ScaleTop - imp.CurrentY < 1000 && r + 1 < linhas)
            imp.NovaPagina();
    }
    if (!total.isEmpty()) {
        imp.Imprime();
        imp.DefineFontBold(true);
        imp.Imprime(total);
        imp.DefineFontBold(false);
    }
    imp.Fim();
}

namespace {

// A header or footer text in the grid's print codes, on one line at y: up to three parts split
// by "\t", the first from the left edge, the second centred, the rest against the right edge.
void ImprimePartes(ObjetoImpressora& imp, const QString& texto, double esquerda, double largura, double y)
{
    QStringList partes =
        QString(texto).replace(QLatin1String("\\p"), QString::number(imp.Page())).split(QStringLiteral("\\t"));
    while (partes.size() > 3)
        partes[2] += partes.takeAt(3);
    for (int i = 0; i < partes.size(); ++i) {
        const QString& parte = partes.at(i);
        if (parte.trimmed().isEmpty())
            continue;
        const double w = imp.TextWidth(parte);
        imp.CurrentX = i == 0 ? esquerda : i == 1 ? esquerda + (largura - w) / 2 : esquerda + largura - w;
        imp.CurrentY = y;
        imp.ImprimeSemQuebra(parte);
    }
}

} // namespace

void ImprimeGridPaginado(const ContextoSistema& ctx, const GradeExportacao& g, const ImpressaoPaginada& p,
                         ObjetoImpressora* destino)
{
    std::unique_ptr<ObjetoImpressora> propria;
    // The document's name: the header's left part, without the print codes.
    QString documento = p.Cabecalho.section(QStringLiteral("\\t"), 0, 0);
    documento.remove(QStringLiteral("\\p"));
    ObjetoImpressora& imp =
        ImpressoraDoGrid(ctx, destino, propria, documento.trimmed().isEmpty() ? QStringLiteral("Grade") : documento);
    Ampulheta ampulheta;
    imp.DefineOrientacao(p.Orientacao == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    imp.DefineFontName(p.Fonte);
    imp.DefineFontBold(false);
    imp.DefineFontItalic(false);
    const double esquerda = imp.ScaleLeft + p.Margem;
    const double largura = imp.ScaleWidth() - 2 * p.Margem;
    const double topo = imp.ScaleTop + p.Margem;
    imp.DefineFontSize(p.TamanhoRodape);
    const double alturaRodape = imp.TextHeight();
    const double fimCorpo = imp.ScaleTop + imp.ScaleHeight() - p.Margem - alturaRodape - 120;
    const auto celulas = [&](const std::function<QString(const ColunaGrid&)>& texto) {
        double x = esquerda;
        const double y = imp.CurrentY;
        for (const ColunaGrid& c : g.Colunas) {
            if (x >= esquerda + largura)
                break;
            const double slot = std::min(c.Largura, esquerda + largura - x);
            QString t = texto(c);
            if (imp.TextWidth(t) >= slot - 60)
                t = CortaTextoLargura(imp, t, slot - 60);
            const double w = imp.TextWidth(t);
            imp.CurrentX = c.Alinhamento == 1 ? x + slot - 60 - w : c.Alinhamento == 2 ? x + (slot - w) / 2 : x;
            imp.CurrentY = y;
            imp.ImprimeSemQuebra(t);
            x += slot;
        }
        imp.CurrentY = y + imp.TextHeight() + 30;
    };
    const auto pagina = [&] {
        imp.DefineFontSize(p.TamanhoCabecalho);
        ImprimePartes(imp, p.Cabecalho, esquerda, largura, topo);
        const double abaixo = topo + imp.TextHeight() + 120;
        imp.DefineFontSize(p.TamanhoRodape);
        ImprimePartes(imp, p.Rodape, esquerda, largura, fimCorpo + 120);
        imp.CurrentY = abaixo;
        imp.DefineFontSize(p.TamanhoFonte);
        imp.DefineFontBold(true);
        celulas([](const ColunaGrid& c) { return c.Rotulo; });
        imp.DefineFontBold(false);
        imp.Linha(esquerda, imp.CurrentY, esquerda + largura, imp.CurrentY);
        imp.CurrentY += 30;
    };
    pagina();
    const int linhas = TotalLinhas(g);
    for (int r = 0; r < linhas; ++r) {
        if (imp.CurrentY + imp.TextHeight() > fimCorpo) {
            imp.NovaPagina();
            pagina();
        }
        celulas([&](const ColunaGrid& c) { return TextoImpresso(Valor(g, r, c), c); });
    }
    imp.Fim();
}

} // namespace ModuloImpressao
