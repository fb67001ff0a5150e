// The register's lines blocks: where they go, whose hooks they call, the master they follow.
#include "core/base/RuntimeVB.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QGridLayout>
#include <QTableView>
#include <QVBoxLayout>

// Each block goes into its frame's grid if that frame was built, else into its tab page, else into
// the form's body. Frames are looked up through NomeObjeto and pages by their plain name.
void FormularioCadastro::MontaLinhas()
{
    for (const cadastro::Linhas& d : m_def.linhas) {
        auto* bloco = new BlocoLinhas(m_ctx, Banco(), d, this);
        bloco->DefineForm(this);
        bloco->Modelo()->CorFundo = palette().color(QPalette::Window);
        m_blocosLinhas.push_back(bloco);
        m_controles.insert(d.nome, static_cast<QWidget*>(bloco->Grade()));
        QGridLayout* g = nullptr;
        if (!d.moldura.isEmpty() && m_paginas.contains(cadastro::NomeObjeto(d.moldura)))
            g = qobject_cast<QGridLayout*>(m_paginas.value(cadastro::NomeObjeto(d.moldura))->layout());
        if (g) {
            // An empty QGridLayout still counts one row, so a block put below may start at row 1.
            // At the top it takes row 0, which has to be freed first or it would overlap the
            // frame's first row.
            int linha = g->rowCount();
            if (d.acimaDasLinhas) {
                DesceUmaLinha(g); // the frame's rows move down one
                linha = 0;
            }
            g->addWidget(bloco, linha, 0, 1, std::max(1, g->columnCount()));
        } else {
            QVBoxLayout* l = m_corpo;
            if (!d.aba.isEmpty() && m_paginas.contains(d.aba))
                if (auto* p = qobject_cast<QVBoxLayout*>(m_paginas.value(d.aba)->layout()))
                    l = p;
            l->addWidget(bloco, 1);
            l->setProperty("ComGrade", true);
        }
        if (!d.imediato)
            connect(bloco, &BlocoLinhas::Mudou, this, [this] {
                // A staged cell starts editing, as a change in a detail grid does.
                if (m_carregado && !Cadastro().NaoFaz() && Cadastro().Modo() == ClsCadastro::Navegacao) {
                    // While this is set the reload slots below return at once, so events raised by
                    // Check_Click can't reload the block over the cell just staged.
                    m_detalheMudando = true;
                    Cadastro().Check_Click();
                    m_detalheMudando = false;
                }
            });
        if (d.mestre.isEmpty())
            continue;
        const QString coluna = d.mestre;
        // Reloads the block under the master column's current value. A column the engine doesn't
        // have gives a null master, the same as a cleared form.
        auto segue = [this, bloco, coluna] {
            if (m_detalheMudando)
                return;
            const DBFuncCol* c = Cadastro().Campo(coluna);
            bloco->Recarrega(c ? c->Valor() : QVariant(), false);
        };
        connect(&Cadastro(), &ClsCadastro::EvLimpar, bloco, [bloco, this] {
            if (!m_detalheMudando)
                bloco->Recarrega(QVariant(), false);
        });
        connect(&Cadastro(), &ClsCadastro::EvBuscaCampos, bloco, segue);
        connect(&Cadastro(), &ClsCadastro::EvAposGravar, bloco, segue);
    }
}

// Runs inside the master's save. Blocks marked imediato are skipped, as their cells don't wait for
// it.
void FormularioCadastro::GravaLinhasComMestre()
{
    for (BlocoLinhas* b : m_blocosLinhas)
        if (!b->Definicao().imediato)
            b->GravaComMestre();
}

BlocoLinhas* FormularioCadastro::BlocoDe(const QString& nome) const
{
    for (BlocoLinhas* b : m_blocosLinhas)
        if (b->Definicao().nome == nome)
            return b;
    return nullptr;
}
