' Operations of the sheet, for linking materials to them.
Dim rs, item
LvPT.ListItems.Clear
LvPT.ColumnHeaders.Clear
LvPT.ColumnHeaders.Add , , "Ordem"
LvPT.ColumnHeaders.Add , , "Código"
LvPT.ColumnHeaders.Add , , "Posto"
Set rs = DadosADO.CarregaObjeto("Select i.Auto, i.Par10, i.Par1, p.Descricao From CadItemOrc i " & _
    "Left Join CadPosto p On p.Codigo = i.Par1 " & _
    "Where i.Tipo = 'PT' And i.NrOrc = " & CLng(NrFicha) & " Order By i.Par10, i.Auto")
Do While Not rs.EOF
    Set item = LvPT.ListItems.Add(, "K" & rs("Auto"), Texto(rs("Par10")))
    item.SubItems(1) = Texto(rs("Par1"))
    item.SubItems(2) = Texto(rs("Descricao"))
    rs.MoveNext
Loop

Function Texto(valor)
    If IsNull(valor) Then Texto = "" Else Texto = CStr(valor)
End Function
