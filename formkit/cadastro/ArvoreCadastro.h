#pragma once
// A tree of the form's tables (cadastro::Arvore): nodes read from a query, each under the node its
// parent column names; the chosen node drives the details, panels and header the form ties to it;
// a node moved (cut and paste, or dragged where the form allows) is written by the form's own
// routine, and never under itself or one of its own descendants.
#include "formkit/cadastro/Definicao.h"
#include "formkit/cadastro/DonoArvore.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <QVariant>
#include <QVariantMap>

class ArvoreCadastro : public QTreeWidget {
    Q_OBJECT
public:
    ArvoreCadastro(cadastro::DonoArvore& form, const cadastro::Arvore& definicao, QWidget* parent = nullptr);

    // The item data role of a node's key (the form's own roles stay free below it).
    static constexpr int kPapelChave = Qt::UserRole + 0x100;

    const cadastro::Arvore& Definicao() const { return m_def; }

    // Reads the nodes again (with the values of the tables' parametros); the chosen node stays
    // chosen while its key is still there. False when the query failed (the access object said why).
    bool Carrega();
    // Empty: no node (the form shows no record).
    void Limpa();

    // The chosen node's key (Null with none) and its row as read (columns in lower case).
    QVariant Chave() const;
    QVariantMap Linha() const;
    QVariantMap LinhaDe(const QVariant& chave) const;
    QTreeWidgetItem* ItemDe(const QVariant& chave) const;
    bool Escolhe(const QVariant& chave);

    // True when no is the node of chave or one of its descendants.
    bool Descendente(const QVariant& no, const QVariant& chave) const;

    // Cut and paste: Recorta keeps the chosen node; Cola moves it under the chosen node (Null: the
    // root); Move does either at once. A move the tables do not allow, under the node itself or a
    // descendant, or that the form's routine refuses, changes nothing and says why.
    void Recorta();
    QVariant Recortado() const { return m_recortado; }
    bool Cola();
    bool Move(const QVariant& chave, const QVariant& novoPai);

    // A node the form wrote or deleted itself, shown or taken away (with its descendants) without
    // reading the tree again: the row as the query would give it, under the node of pai (none: the top).
    QTreeWidgetItem* AdicionaNo(const QVariant& pai, const QVariantMap& linha);
    void RemoveNo(const QVariant& chave);

Q_SIGNALS:
    // The chosen node changed (Null: none).
    void NoMudou(const QVariant& chave);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void Escolhido(bool sempre = false);
    QTreeWidgetItem* NovoItem(const QVariantMap& linha) const;
    void Esquece(QTreeWidgetItem* item); // out of the key tables, with its descendants
    void Avisa(const QString& texto) const;

    cadastro::DonoArvore& m_form;
    cadastro::Arvore m_def;
    QString m_chave, m_pai, m_texto; // the definition's columns in lower case, as the rows hold them
    QHash<QString, QTreeWidgetItem*> m_itens; // by the key's text
    QHash<QString, QVariantMap> m_linhas;
    QVariant m_recortado;
    QVariant m_escolhido;
    bool m_carregando = false;
};
