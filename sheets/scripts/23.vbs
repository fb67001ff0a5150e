' An aggregate line priced again: quantity at the product's price.
Item("Par8") = Zero(Agre("Avista"))
Item("Par7") = FormatNumber(Zero(Item("Par3")) * Zero(Item("Par8")), 3)

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
