' Block by weight: weight of the block and its value.
Dim formato, peso
If GbMP.Inserir Then
    formato = CtrlMP.Campos("Formato")
    If Not IsNumeric(formato) Then formato = 0
    TxtPar2.Text = formato
    TxtTipo.Text = "MP"
    TxtNrOrc.Text = LblNr.Caption
    TxtCodMP.Text = CtrlMP.Codigo
    TxtVlrMP.Text = Zero(CtrlMP.Campos("Avista"))
    TxtCoe.Text = Zero(CtrlMP.Campos("Coeficiente"))
End If
If IsNumeric(TxtEsp.Text) And IsNumeric(TxtLargura.Text) And IsNumeric(TxtComprimento.Text) Then
    peso = CDbl(TxtEsp.Text) * CDbl(TxtLargura.Text) * CDbl(TxtComprimento.Text) * Numero(TxtCoe.Text) / 1000000
    TxtPeso.Text = peso
    TxtVlrUnit.Text = FormatNumber(peso * Numero(TxtVlrMP.Text), 2)
End If

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function

Function Numero(texto)
    If IsNumeric(texto) Then Numero = CDbl(texto) Else Numero = 0
End Function
