' An operation line priced again: time per piece with the setup shared by the lot, at the hourly rate.
Dim lote
lote = Zero(Item("Par3"))
If lote = 0 Then
    lote = 1
    Item("Par3") = 1
End If
Item("Par7") = FormatNumber((Zero(Item("Par6")) + Zero(Item("Par2")) / lote) * Zero(Item("Par8")) / 60, 2)

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
