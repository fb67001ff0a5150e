' Profile by weight per metre: weight of the piece and its value.
Dim coeficiente
If GbMP.Inserir Then
    TxtPar2.Text = 4
    TxtTipo.Text = "MP"
    TxtNrOrc.Text = LblNr.Caption
    TxtCodMP.Text = CtrlMP.Codigo
    TxtVlrMP.Text = Zero(CtrlMP.Campos("Avista"))
    coeficiente = Zero(CtrlMP.Campos("Coeficiente"))
Else
    If Not IsNumeric(TxtVlrMP.Text) Then TxtVlrMP.Text = 0
    If Not IsNumeric(TxtPar2.Text) Then TxtPar2.Text = 4
    coeficiente = Zero(DadosAdo.DBSeek("CadPro", "Coeficiente", "Codigo = '" & Replace(TxtCodMP.Text, "'", "''") & "'"))
End If
If IsNumeric(TxtComprimento.Text) Then
    TxtPeso.Text = FormatNumber(CDbl(TxtComprimento.Text) * coeficiente / 1000, 3)
    TxtVlrUnit.Text = FormatNumber(CDbl(TxtPeso.Text) * CDbl(TxtVlrMP.Text))
End If

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
