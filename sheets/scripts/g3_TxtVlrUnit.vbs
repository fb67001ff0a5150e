' Profile by length: pieces per bar and the value of one piece.
Dim barra, comprimento, pecas
TxtPar3.Text = 0
TxtPar4.Text = 0
TxtPar6.Text = 0
If GbMP.Inserir Then
    TxtPar2.Text = 1
    TxtTipo.Text = "MP"
    TxtNrOrc.Text = LblNr.Caption
    TxtCodMP.Text = CtrlMP.Codigo
    TxtVlrMP.Text = Zero(CtrlMP.Campos("Avista"))
    barra = Zero(CtrlMP.Campos("Comprimento"))
Else
    barra = Zero(DadosAdo.DBSeek("CadPro", "Comprimento", "Codigo = '" & Replace(TxtCodMP.Text, "'", "''") & "'"))
    If Not IsNumeric(TxtVlrMP.Text) Then TxtVlrMP.Text = 0
    If Not IsNumeric(TxtPar2.Text) Then TxtPar2.Text = 1
End If
If IsNumeric(TxtComprimento.Text) Then
    comprimento = CDbl(TxtComprimento.Text)
    If comprimento = 0 Then
        comprimento = CDbl(barra)
        TxtComprimento.Text = comprimento
    End If
    If comprimento = 0 Then
        TxtQtdPC.Text = FormatNumber(0, 2)
    Else
        TxtQtdPC.Text = FormatNumber(barra / comprimento, 2)
    End If
    pecas = CDbl(TxtQtdPC.Text)
    If pecas = 0 Then
        TxtVlrUnit.Text = 0
    Else
        TxtVlrUnit.Text = FormatNumber(CDbl(TxtVlrMP.Text) / pecas, 2)
    End If
End If

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
