' Value per kilogram of material: the negotiated value over the weight of the sheet's materials.
Dim valor, peso
valor = Text(28).Text
If IsNumeric(valor) Then valor = CDbl(valor) Else valor = 0
peso = DadosADO.RecordSum("CadItemOrc", "Par6", "Tipo = 'MP' And NrOrc = " & CLng(LblNr.Caption))
If Not IsNumeric(peso) Then peso = 0
If CDbl(peso) = 0 Then
    Resposta.Text = 0
Else
    Resposta.Text = valor / CDbl(peso)
End If
