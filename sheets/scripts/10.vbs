' An aggregate line was selected: its panel shows it.
CtrlAgre.Clear
If Not DtAgre.Recordset.EOF And Not DtAgre.Recordset.BOF Then
    GbAgre.Carrega -5, DtAgre.Recordset("auto")
End If
