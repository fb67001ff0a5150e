' Sheet material: weight by volume (format 0) or value by area (format 2).
Dim rs, formato, pesoEsp, largChapa, compChapa, peso, area
If GbMP.Inserir Then
    formato = CtrlMP.Campos("Formato")
    If Not IsNumeric(formato) Then formato = 0
    TxtPar2.Text = formato
    TxtTipo.Text = "MP"
    TxtNrOrc.Text = LblNr.Caption
    TxtCodMP.Text = CtrlMP.Codigo
    TxtVlrMP.Text = Zero(CtrlMP.Campos("Avista"))
    TxtEsp.Text = Zero(CtrlMP.Campos("Altura"))
    pesoEsp = Zero(CtrlMP.Campos("Coeficiente"))
    largChapa = Zero(CtrlMP.Campos("Largura"))
    compChapa = Zero(CtrlMP.Campos("Comprimento"))
Else
    Set rs = DadosAdo.CarregaObjeto("Select Coeficiente, Largura, Comprimento From CadPro Where Codigo = '" & Replace(TxtCodMP.Text, "'", "''") & "'")
    If rs.EOF Then
        pesoEsp = 0: largChapa = 0: compChapa = 0
    Else
        pesoEsp = Zero(rs("Coeficiente")): largChapa = Zero(rs("Largura")): compChapa = Zero(rs("Comprimento"))
    End If
    If Not IsNumeric(TxtVlrMP.Text) Then TxtVlrMP.Text = 0
    If Not IsNumeric(TxtPar2.Text) Then TxtPar2.Text = 0
End If
If IsNumeric(TxtLargura.Text) And IsNumeric(TxtComprimento.Text) Then
    Select Case CDbl(TxtPar2.Text)
        Case 0
            peso = Numero(TxtEsp.Text) * CDbl(TxtLargura.Text) * CDbl(TxtComprimento.Text) * pesoEsp / 1000000
            TxtPeso.Text = peso
            TxtVlrUnit.Text = FormatNumber(peso * CDbl(TxtVlrMP.Text), 2)
        Case 2
            TxtPeso.Text = 0
            area = largChapa * compChapa
            If area = 0 Then
                TxtVlrUnit.Text = 0
            Else
                TxtVlrUnit.Text = FormatNumber(CDbl(TxtVlrMP.Text) * (CDbl(TxtLargura.Text) * CDbl(TxtComprimento.Text)) / area, 2)
            End If
    End Select
End If

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function

Function Numero(texto)
    If IsNumeric(texto) Then Numero = CDbl(texto) Else Numero = 0
End Function
