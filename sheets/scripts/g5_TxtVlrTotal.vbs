' Aggregate: quantity times unit value.
Dim valor
If GbAgre.Inserir Then
    TxtNrOrc.Text = LblNr.Caption
    TxtTipo.Text = "AG"
    TxtCodAgre.Text = CtrlAgre.Codigo
    valor = CtrlAgre.Campos("Avista")
    If IsNull(valor) Or IsEmpty(valor) Then valor = 0
    TxtVlrUnit.Text = valor
End If
If IsNumeric(TxtQtd.Text) And IsNumeric(TxtVlrUnit.Text) Then
    TxtVlrTotal.Text = FormatNumber(CDbl(TxtQtd.Text) * CDbl(TxtVlrUnit.Text), 2)
End If
