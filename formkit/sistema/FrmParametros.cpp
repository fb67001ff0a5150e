#include "formkit/sistema/FrmParametros.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ArquivoCamposYem.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/servicos/ModuloOCX.h"
#include "core/telas/ModuloForm.h"
#include "dbmaint/BancoDados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
QPushButton* Botao(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// The quantity columns turned into decimals, in order, each with the update that fills its Nulls.
struct Conversao {
    const char* tabela;
    std::initializer_list<const char*> colunas;
    const char* atualizacao; // nullptr: none
};
// clang-format off
const Conversao kConversoes[] = {
    {"CadFicha", {"Quant"}, "update cadficha set quant = coalesce(quant,0) where quant is null"},
    {"CadProjetoOrc", {"Quant", "QuantFinal"}, "update cadprojetoorc set quant = coalesce(quant,0),quantfinal=coalesce(quantfinal,0) where quant is null or quantfinal is null"},
    {"CadPedItem", {"Quant", "QtdFat", "QtdLib", "QtdOS"}, "update cadpeditem set quant = coalesce(quant,0),QtdFat=coalesce(QtdFat,0),QtdLib=coalesce(QtdLib,0),QtdOS=coalesce(QtdOS,0) where quant is null or QtdFat is null or QtdLib is null or QtdOS is null"},
    {"CadPos", {"Quant"}, "update cadpos set quant = coalesce(quant,0) where quant is null "},
    {"CadOSItem", {"Quant"}, "update CadOSItem set quant = coalesce(quant,0) where quant is null "},
    {"CadExe", {"Quant"}, nullptr},
    {"CadExp", {"Quant"}, "update CadExp set quant = coalesce(quant,0) where quant is null "},
    {"CadFatTez", {"Quant"}, "update CadFatTez set quant = coalesce(quant,0) where quant is null "},
    {"CadSolServItem", {"Quant"}, "update CadSolServItem set quant = coalesce(quant,0) where quant is null "},
    {"CadSeq", {"Qtd"}, "update CadSeq set Qtd = coalesce(Qtd,0) where Qtd is null "},
    {"CadOSItem", {"QuantBaixada"}, "update CadOSItem set QuantBaixada = coalesce(QuantBaixada,0) where QuantBaixada is null "},
};
// clang-format on
} // namespace

FrmParametros::FrmParametros(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmparametros"));
    setWindowTitle(QStringLiteral("Parametros do Sistema"));
    m_db = ctx.DBPrincipal;

    auto* quadro = new QGroupBox(this);
    auto* f = new QFormLayout(quadro);
    CbTipoProducao = new QComboBox(quadro);
    CbTipoProducao->setObjectName(QStringLiteral("CbTipoProducao"));
    CbTipoProducao->addItems(
        {QStringLiteral("Estamparia(MP na posicao)"), QStringLiteral("Plasticos(Morvaco)"), QStringLiteral("Geral")});
    CbTipoProducao->setCurrentIndex(-1);
    CbCAM = new QComboBox(quadro);
    CbCAM->setObjectName(QStringLiteral("CbCAM"));
    CbCAM->addItems({QStringLiteral("Nenhum"), QStringLiteral("Sigmanest via WOL e SQL Server"),
                     QStringLiteral("Libellula via XML")});
    CbCAM->setCurrentIndex(-1);
    ChkQuarlenII = new QCheckBox(QStringLiteral("Integrado com QuarlenII"), quadro);
    ChkQuarlenII->setObjectName(QStringLiteral("ChkQuarlenII"));
    f->addRow(QStringLiteral("Tipo de Produção"), CbTipoProducao);
    f->addRow(QStringLiteral("Software CAM"), CbCAM);
    f->addRow(ChkQuarlenII);

    auto* ferramentas = new QGroupBox(this);
    auto* lf = new QVBoxLayout(ferramentas);
    CmdOCX = Botao(ferramentas, "CmdOCX", QStringLiteral("OCX"));
    CmdConvDecimal = Botao(ferramentas, "CmdConvDecimal", QStringLiteral("Quantidade em Decimal"));
    CmdExportaDS = Botao(ferramentas, "CmdExportaDS", QStringLiteral("Exporta Descrições"));
    CmdImpDS = Botao(ferramentas, "CmdImpDS", QStringLiteral("Importa Descrições"));
    CmdBackupSql = Botao(ferramentas, "CmdBackupSql",
                         QStringLiteral("Baixar Arq. Backup SQLServer (Serviço no Servidor)"));
    for (QPushButton* b : {CmdOCX, CmdConvDecimal, CmdExportaDS, CmdImpDS, CmdBackupSql})
        lf->addWidget(b);

    CmdConfirma = Botao(this, "CmdConfirma", QStringLiteral("&OK"));
    CmdSai = Botao(this, "CmdSai", QStringLiteral("Sai&r"));
    CmdTab = Botao(this, "CmdTab", QString());
    CmdTab->setFixedSize(0, 0); // only its click matters (Enter moving on)
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CmdTab);
    botoes->addStretch();
    botoes->addWidget(CmdConfirma);
    botoes->addWidget(CmdSai);
    auto* layout = new QVBoxLayout(this);
    auto* meio = new QHBoxLayout;
    meio->addWidget(quadro, 1);
    meio->addWidget(ferramentas);
    layout->addLayout(meio);
    layout->addLayout(botoes);
    resize(620, 260);

    connect(CmdConfirma, &QPushButton::clicked, this, &FrmParametros::CmdConfirma_Click);
    connect(CmdSai, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdTab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    connect(CmdOCX, &QPushButton::clicked, this, [this] { VerificaOCXGrafico(m_ctx); });
    connect(CmdConvDecimal, &QPushButton::clicked, this, &FrmParametros::CmdConvDecimal_Click);
    connect(CmdExportaDS, &QPushButton::clicked, this, &FrmParametros::CmdExportaDS_Click);
    connect(CmdImpDS, &QPushButton::clicked, this, &FrmParametros::CmdImpDS_Click);
    connect(CmdBackupSql, &QPushButton::clicked, this, &FrmParametros::CmdBackupSql_Click);

    // Reached other than through the maker's menu item, the form offers nothing.
    if (!m_ctx.LoginFabricante || !m_db) {
        setEnabled(false);
        return;
    }
    Carrega();
}

QString FrmParametros::ArquivoCampos() const
{
    return m_ctx.Caminho(QStringLiteral("Banco de Dados/Campos.yem"));
}

void FrmParametros::keyPressEvent(QKeyEvent* e)
{
    // Enter in a box moves to the next field, as the hidden default button did.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        CmdTab->click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmParametros::Informa(const QString& texto)
{
    m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

void FrmParametros::Carrega()
{
    try {
        const RecordsetPtr rs = m_db->ConsultaRecordset(QStringLiteral("Select * from Parametros")).ValorOuLanca();
        if (rs->RecordCount() > 0) {
            rs->MoveFirst();
            const int cam = static_cast<int>(RetornaNumero(rs->Value(QStringLiteral("SoftwareCAM"))));
            CbCAM->setCurrentIndex(cam >= 0 && cam < CbCAM->count() ? cam : -1);
        }
        ChkQuarlenII->setChecked(
            !RuntimeVB::TextoDe(LeParametroTez(m_ctx, QStringLiteral("QuarlenII"), QString(), true)).isEmpty());
        const int tipo = m_ctx.TipoProducaoAtiva;
        CbTipoProducao->setCurrentIndex(tipo >= 0 && tipo < CbTipoProducao->count() ? tipo : -1);
    } catch (...) {
        TrataErro(m_ctx, QString(), m_db);
    }
}

void FrmParametros::CmdConfirma_Click()
{
    if (!m_ctx.LoginFabricante)
        return;
    try {
        m_db->RemoveAll();
        if (CbCAM->currentIndex() < 0)
            CbCAM->setCurrentIndex(0);
        const int cam = CbCAM->currentIndex();
        m_db->Add(QStringLiteral("SoftwareCAM"), static_cast<qint16>(cam));
        if (m_db->RecordCount(QStringLiteral("parametros"), QStringLiteral("id=id")) > 0)
            m_db->Update(QStringLiteral("parametros"), QStringLiteral("id=Id"));
        else
            m_db->Insert(QStringLiteral("parametros"));
        m_ctx.SoftwareCAMAtivo = cam;

        m_db->RemoveAll();
        m_db->Add(QStringLiteral("QuarlenII"), ChkQuarlenII->isChecked() ? QVariant(QStringLiteral("X")) : QVariant());
        m_db->Add(QStringLiteral("TipoProducao"), static_cast<qint16>(qMax(0, CbTipoProducao->currentIndex())));
        if (m_db->RecordCount(QStringLiteral("CadParTez"), QStringLiteral("1=1")) > 0)
            m_db->Update(QStringLiteral("CadParTez"), QStringLiteral("1=1"));
        else
            m_db->Insert(QStringLiteral("CadParTez"));
        // The cache is read again first, so the production type is the one just stored.
        LeParametroTez(m_ctx, QStringLiteral("TipoProducao"), QStringLiteral("0"), true);
        CarregaTipoProducao(m_ctx);
    } catch (...) {
        TrataErro(m_ctx, QString(), m_db);
        return;
    }
    close();
}

void FrmParametros::CmdConvDecimal_Click()
{
    if (!m_ctx.LoginFabricante)
        return;
    if (!m_ctx.dialogos->Pergunta(
            QStringLiteral("Deseja realmente converter os campos de quantidade do sistema em Decimal?"),
            m_ctx.TituloPrograma))
        return;
    QStringList erros;
    {
        Ampulheta ampulheta;
        try {
            for (const Conversao& c : kConversoes) {
                if (c.atualizacao)
                    m_db->ExecutaComando(QString::fromLatin1(c.atualizacao), true);
                const bool exe = QLatin1String(c.tabela) == QLatin1String("CadExe");
                for (const char* coluna : c.colunas) {
                    const QString r = BancoDados::ConverteAddCopiaTemp(
                        *m_db, QString::fromLatin1(c.tabela), QString::fromLatin1(coluna), 14, true, !exe, QString(),
                        QString(), exe ? QString() : QStringLiteral("0"));
                    if (!r.isEmpty()) {
                        erros << QStringLiteral("%1.%2: %3").arg(QLatin1String(c.tabela), QLatin1String(coluna), r);
                        LogSistema(m_ctx,
                                   QStringLiteral("Quantidade em Decimal - %1.%2: %3")
                                       .arg(QLatin1String(c.tabela), QLatin1String(coluna), r));
                    }
                }
            }
        } catch (...) {
            TrataErro(m_ctx, QString(), m_db);
            return;
        }
    }
    Informa(erros.isEmpty()
                ? QStringLiteral("Conversão ocorreu com sucesso")
                : QStringLiteral("Verifique o arquivo de log do sistema para corrigir os erros manualmente na base."));
}

void FrmParametros::CmdExportaDS_Click()
{
    if (!m_ctx.LoginFabricante)
        return;
    qint32 n = 0;
    {
        Ampulheta ampulheta;
        try {
            // The display names of the columns that exist, as the old catalogue walk found them.
            const QString sql = m_db->TipoBanco == kBancoArquivo
                ? QStringLiteral(
                    "select tabela, campo, nome, descricao from tb_PropriedadeCampo where nome is not null "
                    "order by tabela, campo")
                : QStringLiteral(
                    "select p.tabela, p.campo, p.nome, p.descricao from tb_PropriedadeCampo p where p.nome is not "
                    "null and exists (select 1 from pg_attribute a where a.attrelid = "
                    "to_regclass(lower(p.tabela::text)) and a.attname = lower(p.campo::text) and a.attnum > 0 and "
                    "not a.attisdropped) order by lower(p.tabela::text), lower(p.campo::text)");
            const RecordsetPtr rs = m_db->ConsultaRecordset(sql).ValorOuLanca();
            QVector<ArquivoCamposYem::Registro> registros;
            for (const auto& l : rs->Linhas())
                registros.append({RuntimeVB::TextoDe(l.at(0)).left(50), RuntimeVB::TextoDe(l.at(1)).left(50),
                                  RuntimeVB::TextoDe(l.at(2)).left(50), RuntimeVB::TextoDe(l.at(3)).left(255)});
            QDir().mkpath(QFileInfo(ArquivoCampos()).absolutePath());
            QSaveFile arquivo(ArquivoCampos());
            if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(ArquivoCamposYem::Grava(registros)) < 0
                || !arquivo.commit())
                throw ErroSistema(
                    75, QStringLiteral("Não foi possível gravar %1: %2").arg(ArquivoCampos(), arquivo.errorString()));
            n = registros.size();
        } catch (...) {
            TrataErro(m_ctx, QString(), m_db);
            return;
        }
    }
    Informa(QStringLiteral("Nr de linhas exportadas: ") + QString::number(n));
}

void FrmParametros::CmdImpDS_Click()
{
    if (!m_ctx.LoginFabricante)
        return;
    const QString caminho = ArquivoCampos();
    try {
        // A file older than a day is replaced by a fresh copy, when one can be had; a failed
        // download keeps the file there was.
        const QString endereco =
            ConfiguracaoInstalacao::Le(m_ctx, QString::fromLatin1(kEnderecoCampos), QString()).trimmed();
        const QFileInfo info(caminho);
        const bool velho = info.exists() && info.lastModified().date().daysTo(m_db->Data().date()) > 1;
        if (!endereco.isEmpty() && (!info.exists() || velho)) {
            QDir().mkpath(info.absolutePath());
            const QString novo = caminho + QStringLiteral(".novo");
            if (BaixaArquivo(m_ctx, endereco, novo)) {
                QFile::remove(caminho);
                QFile::rename(novo, caminho);
            } else {
                QFile::remove(novo);
            }
        }
        if (!QFileInfo::exists(caminho)) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("arquivo campos.yem nao esta na pasta de bando de dados do sistema"),
                Dialogos::Icone::Critico, m_ctx.TituloPrograma);
            return;
        }
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw ErroSistema(75, QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
        QString erro;
        const auto registros = ArquivoCamposYem::Le(arquivo.readAll(), &erro);
        if (!registros) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("O arquivo campos.yem não pode ser importado: %1. Nenhuma descrição foi alterada.")
                    .arg(erro),
                Dialogos::Icone::Critico, m_ctx.TituloPrograma);
            return;
        }
        {
            Ampulheta ampulheta;
            // All or nothing: a failing row leaves every description as it was.
            GuardaTransacao transacao(*m_db);
            for (const auto& r : *registros)
                m_db->ExecutaInstrucao(
                    QStringLiteral(
                        "INSERT INTO tb_PropriedadeCampo (Tabela, Campo, Nome, Descricao) VALUES (?, ?, ?, ?) "
                        "ON CONFLICT (Tabela, Campo) DO UPDATE SET Nome = excluded.Nome, "
                        "Descricao = excluded.Descricao"),
                    {r.tabela.trimmed(), r.campo.trimmed(), r.nome.left(50), r.descricao.left(255)});
            if (!transacao.Confirma())
                return;
        }
        Informa(QStringLiteral("Nr de linhas importadas ") + QString::number(registros->size()));
    } catch (...) {
        TrataErro(m_ctx, QString(), m_db);
    }
}

void FrmParametros::CmdBackupSql_Click()
{
    Informa(QStringLiteral("O serviço de backup no servidor não existe nesta versão: o banco de dados é PostgreSQL e "
                           "o backup é feito pelas ferramentas do próprio servidor (pg_dump)."));
}
