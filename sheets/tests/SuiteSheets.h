#pragma once
#include "core/telas/Principal.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QMdiArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

// A clone of the template (which holds this subsystem's objects) with the reads the tests share.
class SuiteSheets : public testkit::SuiteBancoAtualizado {
protected:
    // Each test starts from empty tables (the suite shares one database) and without the
    // failing triggers some tests add.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TRIGGER IF EXISTS trg_recusa_item ON cadprojetoorc; DROP TRIGGER IF EXISTS trg_recusa_os ON cados");
        Esvazia("cadprojetoorc, cadprojeto, caditemorc, cadficha, caddesrev, caddesenho, cadpeditem, cadped, cadpos, "
                "cados, cadpro, cadcli, tb_erro");
    }

    // Pictures of a registered form opened from the main window at its first size (1024×720), as a
    // clerk sees it (VK_CAPTURA): one per step, each step given the form, saved as <nome>-<i>.png.
    void CapturaNaPrincipal(const QString& formulario, const QString& nome,
                            const QList<std::function<void(QWidget&)>>& passos)
    {
        if (testkit::TelaTeste::PastaCaptura().isEmpty())
            return;
        const auto processa = [] {
            for (int i = 0; i < 4; ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        Principal principal(ctx->ctx);
        principal.Encerra = [] {};
        principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
        principal.resize(1024, 720);
        principal.show();
        processa();
        QWidget* form = principal.MostraFormulario(formulario);
        ASSERT_NE(form, nullptr) << qPrintable(formulario);
        processa();
        for (int i = 0; i < passos.size(); ++i) {
            passos[i](*form);
            processa();
            testkit::TelaTeste::Captura(principal.grab(), QStringLiteral("%1-%2").arg(nome).arg(i));
        }
        principal.AreaFormularios()->closeAllSubWindows();
        processa();
    }

    // The first column of the first row; fails the test when the statement fails.
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql) && q.next();
        EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        return ok ? q.value(0) : QVariant();
    }
    QString Texto(const QString& sql)
    {
        const QVariant v = Valor(sql);
        return v.isNull() ? QStringLiteral("<nulo>") : v.toString();
    }
    // The error text of a statement that must fail (empty when it ran).
    QString Erro(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        if (q.exec(sql))
            return QString();
        return q.lastError().databaseText();
    }
    int Conta(const QString& tabela, const QString& filtro = QStringLiteral("true"))
    {
        return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabela, filtro)).toInt();
    }
    // The rows of a project as "id:pai:path:final quantity:product" by id, for whole-tree checks.
    QString Arvore(int projeto)
    {
        return Texto(QStringLiteral("SELECT coalesce(string_agg(concat_ws(':', id_proorc, coalesce(pai::text, '-'), "
                                    "coalesce(hierarquia::text, '-'), coalesce(quantfinal::text, '-'), "
                                    "coalesce(id_proorcproduto::text, '-')), ' ' ORDER BY id_proorc), '') "
                                    "FROM cadprojetoorc WHERE id_projeto = %1")
                         .arg(projeto));
    }
    // Every project item, to show that nothing was written.
    QString TodosItens()
    {
        return Texto("SELECT coalesce(string_agg(concat_ws(':', id_proorc, id_projeto, nrorc, pai, hierarquia, quant, "
                     "quantfinal, id_proorcproduto, autoitempt), ' ' ORDER BY id_proorc), '') FROM cadprojetoorc");
    }
};
