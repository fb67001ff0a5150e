' Consumable: quantity times unit value.
Dim valor
If GBIN.Inserir Then
    TxtNrOrc.Text = LblNr.Caption
    TxtTipo.Text = "IN"
    TxtCodIN.Text = CtrlIN.Codigo
    valor = CtrlIN.Campos("Avista")
    If IsNull(valor) Or IsEmpty(valor) Then valor = 0
    TxtVlrUnit.Text = valor
End If
If IsNumeric(TxtQtd.Text) And IsNumeric(TxtVlrUnit.Text) Then
    TxtVlrTotal.Text = FormatNumber(CDbl(TxtQtd.Text) * CDbl(TxtVlrUnit.Text), 2)
End If
