' Profile by diameters: weight of the tube or solid bar and its value.
Dim rs, pesoEsp, pi, volume, d1, d2
If GbMP.Inserir Then
    TxtPar2.Text = 3
    TxtTipo.Text = "MP"
    TxtNrOrc.Text = LblNr.Caption
    TxtCodMP.Text = CtrlMP.Codigo
    TxtVlrMP.Text = Zero(CtrlMP.Campos("Avista"))
Else
    If Not IsNumeric(TxtVlrMP.Text) Then TxtVlrMP.Text = 0
    If Not IsNumeric(TxtPar2.Text) Then TxtPar2.Text = 3
End If
pesoEsp = 0
If TxtCodMP.Text <> "" Then
    Set rs = DadosAdo.CarregaObjeto("Select Diametro1, Diametro2, Coeficiente From CadPro Where Codigo = '" & Replace(TxtCodMP.Text, "'", "''") & "'")
    If rs.EOF Then
        TxtDiametro1.Text = 0
        TxtDiametro2.Text = 0
    Else
        TxtDiametro1.Text = Zero(rs("Diametro1"))
        TxtDiametro2.Text = Zero(rs("Diametro2"))
        pesoEsp = Zero(rs("Coeficiente"))
    End If
End If
pi = 4 * Atn(1)
If IsNumeric(TxtComprimento.Text) Then
    d1 = Numero(TxtDiametro1.Text)
    d2 = Numero(TxtDiametro2.Text)
    volume = pi * ((d1 / 2) ^ 2 - (d2 / 2) ^ 2) * CDbl(TxtComprimento.Text)
    TxtPeso.Text = FormatNumber(volume * pesoEsp / 1000000, 3)
    TxtVlrUnit.Text = FormatNumber(CDbl(TxtPeso.Text) * CDbl(TxtVlrMP.Text))
End If

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function

Function Numero(texto)
    If IsNumeric(texto) Then Numero = CDbl(texto) Else Numero = 0
End Function
