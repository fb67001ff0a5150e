' Outside service: area treated and its value; by weight ("KG") or by piece ("PC").
Dim preco, unidade, area
If GbTrat.Inserir Then
    preco = CtrlTrat.Campos("ValorVenda")
    If IsNull(preco) Or IsEmpty(preco) Then preco = 0
    unidade = CtrlTrat.Campos("Unidade")
    If IsNull(unidade) Or IsEmpty(unidade) Then unidade = ""
    TxtUnidade.Text = unidade
    TxtTipo.Text = "TT"
    TxtNrOrc.Text = LblNr.Caption
    TxtCodTrat.Text = CtrlTrat.Codigo
Else
    preco = TxtVlrTrat.Text
End If
unidade = UCase(TxtUnidade.Text)
If unidade = "KG" Then
    TxtLargura.Text = 1000
    TxtComprimento.Text = 1000
    TxtLargura.Enabled = False
    TxtComprimento.Enabled = False
    LblTxtNrSup.Caption = "Peso(KG):"
ElseIf unidade = "PC" Or unidade = "PÇ" Then
    TxtLargura.Text = 1000
    TxtComprimento.Text = 1000
    TxtNrSup.Text = 1
    TxtLargura.Enabled = False
    TxtComprimento.Enabled = False
    TxtNrSup.Enabled = False
    TxtVlrUnit.Enabled = True
End If
TxtVlrTrat.Text = preco
If IsNumeric(TxtLargura.Text) And IsNumeric(TxtComprimento.Text) And IsNumeric(TxtNrSup.Text) And IsNumeric(preco) Then
    area = CDbl(TxtLargura.Text) * CDbl(TxtComprimento.Text) * CDbl(TxtNrSup.Text) / 1000000
    TxtArea.Text = area
    If unidade <> "PC" And unidade <> "PÇ" Then
        TxtVlrUnit.Text = FormatNumber(area * CDbl(preco), 2)
    End If
End If
