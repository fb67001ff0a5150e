// The template parser: the shipped example read into its model, each kind of fault refused with
// its line, and the installation's copy of a template found before the shipped one.
#include "core/base/ContextoSistema.h"
#include "formkit/relatorios/ModeloRelatorio.h"
#include "formkit/RegistroFormkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ModeloRelatorio;

// A file that does not open records a failure but does not stop here, because the ASSERT macros
// need a void function. The caller then gets an empty string, which Le refuses as an empty model,
// so the test ends at its check of r.Ok.
QString LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return QString::fromUtf8(f.readAll());
}

// List sizes are asserted before their elements are read, since at() with an index out of range is
// not a recoverable failure in Qt. The EXPECT checks on single values let the test go on and
// report several differences in one run.
TEST(ModeloRelatorio, ExemploEmbutidoLidoPorInteiro)
{
    ContextoSistema ctx;
    RegistraFormkit(ctx);
    // With no installation folder, only the copy embedded in the Qt resources can answer. The name
    // is given in lower case and without its extension, yet the path comes back spelled as the
    // resource is, so the lookup has to ignore case and supply ".rel".
    const QString arquivo = Arquivo(QString(), QStringLiteral("exemplo"));
    ASSERT_EQ(arquivo, QStringLiteral(":/formkit/relatorios/Relatorios/Exemplo.rel"));
    const Resultado r = Le(LeArquivo(arquivo), QStringLiteral("Exemplo.rel"));
    ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
    // A reference into r, as are detalhe, rodape and grafico below; r has to stay alive while they
    // are used.
    const Modelo& m = r.Modelo;
    EXPECT_EQ(m.Versao, 1);
    EXPECT_EQ(m.Titulo, QStringLiteral("Pedidos por cliente"));
    ASSERT_EQ(m.Parametros.size(), 2);
    // Posicao counts from 1 and the list from 0, so the parameter at index 1 has position 2.
    EXPECT_EQ(m.Parametros.at(1).Posicao, 2);
    EXPECT_EQ(m.Parametros.at(1).Tipo, TipoValor::Data);
    // The lookup returns a null pointer for an unknown name, so it is asserted before the next
    // line dereferences it. That line asks in lower case and must reach the same source.
    ASSERT_NE(m.FontePorNome(QStringLiteral("Principal")), nullptr);
    // One placeholder for each of the two parameters declared above.
    EXPECT_EQ(m.FontePorNome(QStringLiteral("principal"))->Sql.count(QLatin1Char('?')), 2);
    // The query text has to begin right at the SELECT, with no line break or indentation left in
    // front of it.
    EXPECT_TRUE(m.FontePorNome(QStringLiteral("itens"))->Sql.startsWith(QStringLiteral("SELECT i.numero")));
    EXPECT_EQ(m.Formula, QStringLiteral("{CadPed.Situacao} <> 9"));
    ASSERT_EQ(m.Campos.size(), 5);
    // Tipo tells where a field's value comes from, and Valor what type the value has; the two are
    // checked on different fields.
    EXPECT_EQ(m.CampoPorNome(QStringLiteral("dobro"))->Tipo, Natureza::ExpressaoSql);
    EXPECT_EQ(m.CampoPorNome(QStringLiteral("Aberto"))->Valor, TipoValor::Logico);
    ASSERT_EQ(m.Ordens.size(), 2);
    EXPECT_TRUE(m.Ordens.at(1).Decrescente);
    ASSERT_EQ(m.Grupos.size(), 1);
    EXPECT_EQ(m.Grupos.at(0).Campo, QStringLiteral("CadPed.Cliente"));

    // Sections are read by index from here on, so one added to or moved within the example shifts
    // the indexes 3, 4 and 5 used below.
    ASSERT_EQ(m.Secoes.size(), 7);
    const Secao& detalhe = m.Secoes.at(3);
    EXPECT_EQ(detalhe.Tipo, TipoSecao::Detalhe);
    EXPECT_EQ(detalhe.Numero, 4);
    // The condition is kept as text with its braces, like the selection formula above. The parser
    // still checks it: the table of faults has a suppress condition refused for an unknown
    // function.
    EXPECT_EQ(detalhe.Suprime, QStringLiteral("{CadPed.Valor} = 0"));
    ASSERT_EQ(detalhe.Objetos.size(), 3);
    EXPECT_EQ(detalhe.Objetos.at(1).Formato, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(detalhe.Objetos.at(1).X, 150);
    EXPECT_EQ(detalhe.Objetos.at(2).Tipo, TipoObjeto::CodigoBarras);
    EXPECT_EQ(detalhe.Objetos.at(2).Simbologia, QStringLiteral("code128"));
    const Secao& rodape = m.Secoes.at(4);
    EXPECT_EQ(rodape.Tipo, TipoSecao::RodapeGrupo);
    EXPECT_EQ(rodape.Grupo, 1);
    EXPECT_EQ(rodape.Objetos.at(0).Tipo, TipoObjeto::Soma);
    // This Grupo belongs to the total and says which group it sums; the one checked two lines
    // above belongs to the section. Both count from 1, so group 1 is m.Grupos.at(0).
    EXPECT_EQ(rodape.Objetos.at(0).Grupo, 1);
    EXPECT_EQ(rodape.Objetos.at(2).Tipo, TipoObjeto::Subrelatorio);
    EXPECT_TRUE(rodape.Objetos.at(2).Vinculado);
    const Objeto& grafico = m.Secoes.at(5).Objetos.at(1);
    EXPECT_EQ(grafico.Tipo, TipoObjeto::Grafico);
    EXPECT_EQ(grafico.CampoValor, QStringLiteral("CadPed.Valor"));
}

TEST(ModeloRelatorio, CadaFaltaRecusadaComSuaLinha)
{
    const QString inicio = QStringLiteral("modelo-relatorio 1\nfonte principal\nSELECT 1\nfim\n");
    struct Caso {
        QString texto;
        int linha;
        // Only a part of the message, in UTF-8. A position inside it counts from 1 within the
        // formula, not within the line: in {A.B} = 'x the unclosed quote is character 9.
        const char* trecho;
    };
    // clang-format off
    const Caso casos[] = {
        {QString(), 1, "modelo vazio"},
        {QStringLiteral("titulo \"x\"\n"), 1, "a primeira linha deve ser \"modelo-relatorio 2\""},
        {QStringLiteral("modelo-relatorio 3\n"), 1, "versão 3 do formato não suportada"},
        {QStringLiteral("modelo-relatorio 1\n"), 1, "falta a fonte \"principal\""},
        {inicio + QStringLiteral("tabela CadPed\n"), 5, "\"tabela\" requer \"modelo-relatorio 2\""},
        {QStringLiteral("modelo-relatorio 2\ntabela CadPed\njunta cruzada CadCli CadCli.Codigo = CadPed.Cliente\n"), 3,
         "junção deve ser esquerda ou interna"},
        {QStringLiteral("modelo-relatorio 2\ntabela CadPed\njunta esquerda CadCli CadCli.Codigo CadPed.Cliente x\n"), 3,
         "uso: junta"},
        {QStringLiteral("modelo-relatorio 2\nfonte principal\nSELECT 1\nfim\ntabela CadPed\n"), 1, "não cabem no mesmo modelo"},
        {QStringLiteral("modelo-relatorio 2\ntabela CadPed\npagina 5x80 retrato\n"), 3, "papel pequeno demais"},
        {QStringLiteral("modelo-relatorio 2\ntabela CadPed\nsecao Detalhe altura 5\ncampo 0 0 10 5 A.B alinha meio\nfim\n"), 4,
         "alinhamento deve ser esquerda, direita ou centro"},
        {inicio + QStringLiteral("cor azul\n"), 5, "palavra desconhecida \"cor\""},
        {inicio + QStringLiteral("titulo \"sem fim\n"), 5, "texto sem as aspas de fechamento"},
        {inicio + QStringLiteral("parametro 2 inteiro A\n"), 5, "parâmetro na posição 2 fora de ordem"},
        {inicio + QStringLiteral("parametro 1 moeda A\n"), 5, "tipo desconhecido \"moeda\""},
        {QStringLiteral("modelo-relatorio 1\nfonte principal\nSELECT 1\n"), 2, "fonte sem \"fim\""},
        {inicio + QStringLiteral("fonte Principal\nSELECT 2\nfim\n"), 5, "nome de fonte inválido ou repetido"},
        {inicio + QStringLiteral("formula {A.B} = 'x\n"), 5, "Fórmula de seleção inválida na posição 9"},
        {inicio + QStringLiteral("campo X numero sql \"a\"\nformula {%Y} = 1\n"), 6, "campo de expressão SQL desconhecido"},
        {inicio + QStringLiteral("campo X numero banco \"a; drop\"\n"), 5, "coluna inválida"},
        {inicio + QStringLiteral("campo X numero banco A.X\ncampo x texto banco A.Y\n"), 6, "nome de campo inválido ou repetido"},
        {inicio + QStringLiteral("campo X numero calculo A.X\n"), 5, "natureza do campo"},
        {inicio + QStringLiteral("ordem A.B subindo\n"), 5, "direção deve ser crescente ou decrescente"},
        {inicio + QStringLiteral("grupo 2 A.B\n"), 5, "grupo 2 fora de ordem"},
        {inicio + QStringLiteral("pagina B7 retrato\n"), 5, "papel desconhecido \"B7\""},
        {inicio + QStringLiteral("pagina A4 deitado\n"), 5, "orientação deve ser retrato ou paisagem"},
        {inicio + QStringLiteral("pagina A4 retrato 1 2\n"), 5, "as margens são quatro números"},
        {inicio + QStringLiteral("colunas 0\n"), 5, "o número de colunas deve ser um inteiro positivo"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n"), 5, "seção \"Detalhe\" sem \"fim\""},
        {inicio + QStringLiteral("secao Miolo altura 5\nfim\n"), 5, "tipo de seção desconhecido \"Miolo\""},
        {inicio + QStringLiteral("secao CabecalhoGrupo1 altura 5\nfim\n"), 5, "é de um grupo que não existe"},
        {inicio + QStringLiteral("grupo 1 A.B\nsecao RodapeGrupo altura 5\nfim\n"), 6, "precisa do número do grupo"},
        {inicio + QStringLiteral("secao Detalhe2 altura 5\nfim\n"), 5, "só seções de grupo levam número"},
        {inicio + QStringLiteral("secao Detalhe altura -1\nfim\n"), 5, "a altura deve ser um número não negativo"},
        {inicio + QStringLiteral("secao Detalhe altura 5 suprime Exec(1)\nfim\n"), 5, "função ou palavra desconhecida: Exec"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  botao 0 0 1 1 x\nfim\n"), 6, "objeto desconhecido \"botao\""},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  campo 0 0 1\nfim\n"), 6, "uso: campo"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  campo 0 x 1 1 A.B\nfim\n"), 6, "y deve ser um número"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  campo 0 0 1 1 A.B cor 3\nfim\n"), 6, "opção desconhecida \"cor\""},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  soma 0 0 1 1 A.B grupo 1\nfim\n"), 6, "o total é de um grupo que não existe"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  codigobarras 0 0 1 1 pdf417 A.B\nfim\n"), 6, "código de barras desconhecido"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  grafico 0 0 1 1 A.B\nfim\n"), 6, "uso: grafico"},
        {inicio + QStringLiteral("secao Detalhe altura 5\n  subrelatorio 0 0 1 1 ../Outro\nfim\n"), 6, "nome de sub-relatório inválido"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The cases have no names, so a failure prints the whole template text to tell which one
        // it was.
        SCOPED_TRACE(c.texto.toStdString());
        const Resultado r = Le(c.texto, QStringLiteral("Teste.rel"));
        // An accepted template ends the whole test here and the remaining cases do not run; a
        // wrong line or message below lets the loop carry on.
        ASSERT_FALSE(r.Ok);
        EXPECT_EQ(r.Linha, c.linha) << r.Erro.toStdString();
        // The line is given twice, as a number in Linha and inside the message, and the two must
        // agree. The name passed to Le serves for this prefix; no file called Teste.rel is opened.
        EXPECT_TRUE(r.Erro.startsWith(QStringLiteral("Modelo de relatório Teste.rel, linha %1: ").arg(c.linha)))
            << r.Erro.toStdString();
        // The fragment is decoded explicitly because many of them have accents.
        EXPECT_TRUE(r.Erro.contains(QString::fromUtf8(c.trecho))) << r.Erro.toStdString();
    }
}

// The order of the steps matters: the embedded copy must be found while the folder has no
// "relatorios" in it, and the same folder is asked again once the file is there. An answer
// remembered from the first lookup would fail the second.
TEST(ModeloRelatorio, CopiaDaInstalacaoAntesDaEmbutida)
{
    ContextoSistema ctx;
    RegistraFormkit(ctx);
    // Removes the folder and all it holds when the test ends, also when an ASSERT leaves early.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Without the installation's folder, the shipped copy.
    EXPECT_EQ(Arquivo(pasta.path(), QStringLiteral("Exemplo")), QStringLiteral(":/formkit/relatorios/Relatorios/Exemplo.rel"));
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("relatorios")));
    // The upper-case name differs from the one asked for below, so on a case-sensitive file system
    // an exact match would miss it and fall back to the embedded copy.
    QFile f(pasta.path() + QStringLiteral("/relatorios/EXEMPLO.rel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("modelo-relatorio 1\nfonte principal\nSELECT 1\nfim\n");
    f.close();
    // The extension may be given or left out, as the lookup above shows. The path returned must
    // carry the name as it is on disk, EXEMPLO.rel, and not as it was asked for.
    EXPECT_EQ(Arquivo(pasta.path(), QStringLiteral("Exemplo.rel")), f.fileName());
    // A name found in neither place gives an empty string, not a path to a file that does not
    // exist.
    EXPECT_TRUE(Arquivo(pasta.path(), QStringLiteral("NaoExiste")).isEmpty());
    // A name is never a path.
    for (const char* nome : {"../Exemplo", "Relatorios/Exemplo", "/etc/passwd", "", ".."})
        EXPECT_TRUE(Arquivo(pasta.path(), QString::fromUtf8(nome)).isEmpty()) << nome;
}

} // namespace
