' An outside-service line priced again: treated area at the service's price.
Item("Par8") = Zero(TT("ValorVenda"))
Item("Par6") = Zero(Item("Par3")) * Zero(Item("Par4")) * Zero(Item("Par5")) / 1000000
Item("Par7") = FormatNumber(Zero(Item("Par6")) * Zero(Item("Par8")), 2)

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
