' Material item of a position: product data of the chosen material and the selected position.
Dim rs
If GbAgre.Inserir Then
    TxtCodigo.Text = CtrlAgre.Codigo
    Set rs = DadosAdo.CarregaObjeto("Select TipoProduto, Avista From CadPro Where Codigo = '" & Replace(CtrlAgre.Codigo, "'", "''") & "'")
    If rs.EOF Then
        TxtTipoProduto.Text = 0
        TxtValor.Text = 0
    Else
        If IsNull(rs("TipoProduto")) Then TxtTipoProduto.Text = 0 Else TxtTipoProduto.Text = rs("TipoProduto")
        If IsNull(rs("Avista")) Then TxtValor.Text = 0 Else TxtValor.Text = rs("Avista")
    End If
    TxtAutoPos.Text = BuscaAutoPos
End If
