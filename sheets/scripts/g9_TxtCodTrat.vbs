' Outside-service sequence of a position: unit and cost of the service, value of the quantity.
Dim rs
TxtCodTrat.Text = CtrlTrat.Codigo
If IsNumeric(TxtCodTrat.Text) Then
    Set rs = DadosAdo.CarregaObjeto("Select Unidade, ValorVenda From CadTrat Where Codigo = " & CLng(TxtCodTrat.Text))
    If rs.EOF Then
        TxtUnidade.Text = ""
        TxtCusto.Text = FormatNumber(0, 3)
    Else
        If IsNull(rs("Unidade")) Then TxtUnidade.Text = "" Else TxtUnidade.Text = rs("Unidade")
        If IsNull(rs("ValorVenda")) Then TxtCusto.Text = FormatNumber(0, 3) Else TxtCusto.Text = FormatNumber(rs("ValorVenda"), 3)
    End If
    If IsNumeric(TxtQtd.Text) And IsNumeric(TxtCusto.Text) Then
        TxtVlrUnit.Text = FormatNumber(CDbl(TxtQtd.Text) * CDbl(TxtCusto.Text), 3)
    End If
End If
