// The places a form keeps for widgets of its own inside the pages and frames the kit built.
#include "formkit/cadastro/FormularioCadastro.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>

QBoxLayout* FormularioCadastro::Espaco(const QString& nome, cadastro::Lugar lugar)
{
    using cadastro::Lugar;
    const QString chave = nome + QLatin1Char('#') + QString::number(static_cast<int>(lugar));
    if (QBoxLayout* feito = m_espacos.value(chave))
        return feito;
    QWidget* onde = nome.isEmpty() ? nullptr : Pagina(cadastro::NomeObjeto(nome));
    QLayout* dono = onde ? onde->layout() : m_corpo;
    Q_ASSERT_X(dono, "FormularioCadastro::Espaco", "no page or frame of that name");
    if (!dono)
        return nullptr;
    auto* caixa = new QVBoxLayout;
    caixa->setContentsMargins(0, 0, 0, 0);
    if (auto* grade = qobject_cast<QGridLayout*>(dono)) {
        const int colunas = std::max(1, grade->columnCount());
        if (lugar == Lugar::AoLado) {
            grade->addLayout(caixa, 0, colunas, std::max(1, grade->rowCount()), 1, Qt::AlignTop);
        } else {
            const int linha = grade->rowCount();
            grade->addLayout(caixa, linha, 0, 1, colunas);
            if (lugar == Lugar::Ocupa || lugar == Lugar::Acima)
                grade->setRowStretch(linha, 1);
        }
    } else if (auto* vertical = qobject_cast<QVBoxLayout*>(dono)) {
        // The builder ends a page with a stretch that keeps its rows at the top; a place that takes
        // the height left takes the stretch's place.
        const int fim = vertical->count();
        const bool esticado = fim > 0 && vertical->itemAt(fim - 1)->spacerItem();
        switch (lugar) {
        case Lugar::Acima:
            if (esticado)
                delete vertical->takeAt(fim - 1);
            vertical->insertLayout(0, caixa, 1);
            break;
        case Lugar::Ocupa:
            if (esticado)
                delete vertical->takeAt(fim - 1);
            vertical->addLayout(caixa, 1);
            break;
        case Lugar::Abaixo:
        case Lugar::AoLado: vertical->insertLayout(esticado ? fim - 1 : fim, caixa); break;
        }
    } else {
        dono->addItem(caixa);
    }
    m_espacos.insert(chave, caixa);
    return caixa;
}
