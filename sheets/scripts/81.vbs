' Materials of the sheet and components of its latest project not yet linked to the operation.
Dim rs, item, operacao, ficha, raiz
operacao = CLng(Col(1))
ficha = CLng(NrFicha)
LvAG.ListItems.Clear
LvAG.ColumnHeaders.Clear
LvAG.ColumnHeaders.Add , , "Código"
LvAG.ColumnHeaders.Add , , "Descrição"
LvAG.ColumnHeaders.Add , , "Tipo de Ligação"
raiz = "(Select r.Id_ProOrc From CadProjetoOrc r Where r.NrOrc = " & ficha & " And r.Pai = 0 Order By r.ID_Projeto Desc Limit 1)"
Set rs = DadosADO.CarregaObjeto( _
    "Select 'F' || i.Auto As Chave, p.Codigo, p.Descricao, 'FT' As Ligacao From CadItemOrc i " & _
    "Left Join CadPro p On p.Codigo = i.Par1 " & _
    "Where i.NrOrc = " & ficha & " And i.Tipo In ('AG', 'MP') And Not Exists (Select 1 From CadItemOrc l " & _
    "Where l.NrOrc = " & ficha & " And l.Tipo = 'LK' And l.Par1 = 'FT' And l.AutoItemPT = " & operacao & " And l.CodFor = i.Auto) " & _
    "Union All " & _
    "Select 'P' || c.Id_ProOrc, p.Codigo, p.Descricao, 'PJ' From CadProjetoOrc c " & _
    "Left Join CadFicha f On f.NrOrc = c.NrOrc Left Join CadPro p On p.Codigo = f.CodPro " & _
    "Where c.Pai = " & raiz & " And Not Exists (Select 1 From CadItemOrc l " & _
    "Where l.NrOrc = " & ficha & " And l.Tipo = 'LK' And l.Par1 = 'PJ' And l.AutoItemPT = " & operacao & " And l.CodFor = c.Id_ProOrc) " & _
    "Order By 4, 3")
Do While Not rs.EOF
    Set item = LvAG.ListItems.Add(, rs("Chave"), Texto(rs("Codigo")))
    item.SubItems(1) = Texto(rs("Descricao"))
    item.SubItems(2) = rs("Ligacao")
    rs.MoveNext
Loop

Function Texto(valor)
    If IsNull(valor) Then Texto = "" Else Texto = CStr(valor)
End Function
