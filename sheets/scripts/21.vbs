' A material line priced again: the material's price, and weight and value by its format.
Dim pi, pecas, area
Item("Par8") = Zero(MP("Avista"))
If Not IsNull(MP("Formato")) Then
    Select Case CLng(MP("Formato"))
        Case 0
            Item("Par6") = Zero(Item("Par3")) * Zero(Item("Par4")) * Zero(Item("Par5")) * Zero(MP("Coeficiente")) / 1000000
            Item("Par7") = FormatNumber(Zero(Item("Par6")) * Zero(Item("Par8")), 2)
        Case 1
            If Zero(Item("Par5")) <> 0 Then
                pecas = Zero(MP("Comprimento")) / Zero(Item("Par5"))
                If pecas <> 0 Then Item("Par7") = FormatNumber(Zero(Item("Par8")) / pecas, 2)
            End If
        Case 2
            area = Zero(MP("Largura")) * Zero(MP("Comprimento"))
            If area = 0 Then
                Item("Par7") = 0
            Else
                Item("Par7") = FormatNumber(Zero(Item("Par8")) * (Zero(Item("Par4")) * Zero(Item("Par5"))) / area, 2)
            End If
        Case 3
            pi = 4 * Atn(1)
            Item("Par6") = FormatNumber(pi * ((Zero(MP("Diametro1")) / 2) ^ 2 * Zero(Item("Par5")) - (Zero(MP("Diametro2")) / 2) ^ 2 * Zero(Item("Par5"))) * Zero(MP("Coeficiente")) / 1000000, 3)
            Item("Par7") = FormatNumber(Zero(Item("Par6")) * Zero(Item("Par8")), 2)
        Case 4
            Item("Par6") = FormatNumber(Zero(Item("Par5")) * Zero(MP("Coeficiente")) / 1000, 3)
            Item("Par7") = FormatNumber(Zero(Item("Par6")) * Zero(Item("Par8")), 2)
        Case 5
            Item("Par9") = Zero(MP("Coeficiente"))
            Item("Par6") = Zero(Item("Par3")) * Zero(Item("Par4")) * Zero(Item("Par5")) * Zero(Item("Par9")) / 1000000
            Item("Par7") = FormatNumber(Zero(Item("Par6")) * Zero(Item("Par8")), 2)
    End Select
End If

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
