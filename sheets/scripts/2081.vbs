' Material items of the position not yet linked to the sequence.
Dim rs, item, sequencia
sequencia = CLng(Col(1))
LvAG.ListItems.Clear
LvAG.ColumnHeaders.Clear
LvAG.ColumnHeaders.Add , , "Código"
LvAG.ColumnHeaders.Add , , "Descrição"
Set rs = DadosADO.CarregaObjeto("Select i.Auto, i.Codigo, p.Descricao From CadOSItem i " & _
    "Left Join CadPro p On p.Codigo = i.Codigo Where i.AutoPos = " & CLng(Posicao) & " " & _
    "And Not Exists (Select 1 From CadSeqLK k Where k.AutoSeq = " & sequencia & " And k.AutoOSItem = i.Auto) " & _
    "Order By p.Descricao, i.Auto")
Do While Not rs.EOF
    Set item = LvAG.ListItems.Add(, "K" & rs("Auto"), Texto(rs("Codigo")))
    item.SubItems(1) = Texto(rs("Descricao"))
    rs.MoveNext
Loop

Function Texto(valor)
    If IsNull(valor) Then Texto = "" Else Texto = CStr(valor)
End Function
