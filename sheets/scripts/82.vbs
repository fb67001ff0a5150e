' Links of the operation: linked materials and components with their stock locations.
Dim rs, item, operacao, ficha, raiz
operacao = CLng(Col(1))
ficha = CLng(NrFicha)
LvLK.ListItems.Clear
LvLK.ColumnHeaders.Clear
LvLK.ColumnHeaders.Add , , "Código"
LvLK.ColumnHeaders.Add , , "Descrição"
LvLK.ColumnHeaders.Add , , "Origem"
LvLK.ColumnHeaders.Add , , "Destino"
LvLK.ColumnHeaders.Add , , "Tipo de Ligação"
raiz = "(Select r.Id_ProOrc From CadProjetoOrc r Where r.NrOrc = " & ficha & " And r.Pai = 0 Order By r.ID_Projeto Desc Limit 1)"
Set rs = DadosADO.CarregaObjeto( _
    "Select 'F' || l.Auto As Chave, p.Codigo, p.Descricao, o.Descricao As Origem, d.Descricao As Destino, 'FT' As Ligacao " & _
    "From CadItemOrc l Join CadItemOrc i On i.Auto = l.CodFor Left Join CadPro p On p.Codigo = i.Par1 " & _
    "Left Join CadLocEst o On o.IdLocal = l.Par2 Left Join CadLocEst d On d.IdLocal = l.Par3 " & _
    "Where l.NrOrc = " & ficha & " And l.Tipo = 'LK' And l.Par1 = 'FT' And l.AutoItemPT = " & operacao & " " & _
    "Union All " & _
    "Select 'P' || l.Auto, p.Codigo, p.Descricao, o.Descricao, d.Descricao, 'PJ' " & _
    "From CadItemOrc l Join CadProjetoOrc c On c.Id_ProOrc = l.CodFor And c.Pai = " & raiz & " " & _
    "Left Join CadFicha f On f.NrOrc = c.NrOrc Left Join CadPro p On p.Codigo = f.CodPro " & _
    "Left Join CadLocEst o On o.IdLocal = l.Par2 Left Join CadLocEst d On d.IdLocal = l.Par3 " & _
    "Where l.NrOrc = " & ficha & " And l.Tipo = 'LK' And l.Par1 = 'PJ' And l.AutoItemPT = " & operacao & " " & _
    "Order By 6, 3")
Do While Not rs.EOF
    Set item = LvLK.ListItems.Add(, rs("Chave"), Texto(rs("Codigo")))
    item.SubItems(1) = Texto(rs("Descricao"))
    item.SubItems(2) = Texto(rs("Origem"))
    item.SubItems(3) = Texto(rs("Destino"))
    item.SubItems(4) = rs("Ligacao")
    rs.MoveNext
Loop

Function Texto(valor)
    If IsNull(valor) Then Texto = "" Else Texto = CStr(valor)
End Function
