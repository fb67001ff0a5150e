' Links of the sequence: the position's items linked to it with their stock locations.
Dim rs, item, sequencia
sequencia = CLng(Col(1))
LvLK.ListItems.Clear
LvLK.ColumnHeaders.Clear
LvLK.ColumnHeaders.Add , , "Código"
LvLK.ColumnHeaders.Add , , "Descrição"
LvLK.ColumnHeaders.Add , , "Origem"
LvLK.ColumnHeaders.Add , , "Destino"
Set rs = DadosADO.CarregaObjeto("Select k.Auto, i.Codigo, p.Descricao, o.Descricao As Origem, d.Descricao As Destino " & _
    "From CadSeqLK k Join CadOSItem i On i.Auto = k.AutoOSItem And i.AutoPos = " & CLng(Posicao) & " " & _
    "Left Join CadPro p On p.Codigo = i.Codigo " & _
    "Left Join CadLocEst o On o.IdLocal = k.idLocalOrigem Left Join CadLocEst d On d.IdLocal = k.idLocalDestino " & _
    "Where k.AutoSeq = " & sequencia & " Order By p.Descricao, k.Auto")
Do While Not rs.EOF
    Set item = LvLK.ListItems.Add(, "K" & rs("Auto"), Texto(rs("Codigo")))
    item.SubItems(1) = Texto(rs("Descricao"))
    item.SubItems(2) = Texto(rs("Origem"))
    item.SubItems(3) = Texto(rs("Destino"))
    rs.MoveNext
Loop

Function Texto(valor)
    If IsNull(valor) Then Texto = "" Else Texto = CStr(valor)
End Function
