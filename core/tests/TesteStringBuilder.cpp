#include "core/base/StringBuilder.h"

#include <gtest/gtest.h>

TEST(StringBuilder, SeparadorDepoisDeCadaPeca)
{
    StringBuilder sb;
    sb.setTexto("a");
    sb.setTexto("b");
    EXPECT_EQ(sb.Texto(), "ab"); // no separator until one is defined

    sb.Limpa();
    sb.defineCaracter(",");
    sb << "a"
       << "b";
    EXPECT_EQ(sb.Texto(), "a,b,");

    sb.Limpa();
    sb << "x";
    EXPECT_EQ(sb.Texto(), "x,"); // the separator survives Limpa

    sb.setUsaCaracter(false);
    sb << "y";
    sb.setUsaCaracter(true);
    sb << ""
       << "z";
    EXPECT_EQ(sb.Texto(), "x,y,z,"); // an empty piece writes just the separator
}
