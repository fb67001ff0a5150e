' A consumable line was selected: its panel shows it.
CtrlIN.Clear
If Not DtIn.Recordset.EOF And Not DtIn.Recordset.BOF Then
    GBIN.Carrega -6, DtIn.Recordset("auto")
End If
