' Sequences of the position, for linking its materials to them.
Dim rs, item
LvPT.ListItems.Clear
LvPT.ColumnHeaders.Clear
LvPT.ColumnHeaders.Add , , "Sequencia"
LvPT.ColumnHeaders.Add , , "Código"
LvPT.ColumnHeaders.Add , , "Posto"
Set rs = DadosADO.CarregaObjeto("Select s.Auto, s.Sequencia, s.Posto, p.Descricao From CadSeq s " & _
    "Left Join CadPosto p On p.Codigo = s.Posto Where s.Posicao = " & CLng(Posicao) & " Order By s.Sequencia, s.Auto")
Do While Not rs.EOF
    Set item = LvPT.ListItems.Add(, "K" & rs("Auto"), Texto(rs("Sequencia")))
    item.SubItems(1) = Texto(rs("Posto"))
    item.SubItems(2) = Texto(rs("Descricao"))
    rs.MoveNext
Loop

Function Texto(valor)
    If IsNull(valor) Then Texto = "" Else Texto = CStr(valor)
End Function
