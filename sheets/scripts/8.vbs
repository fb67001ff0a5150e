' An outside-service line was selected: its panel shows it.
CtrlTrat.Clear
If Not DtTrat.Recordset.EOF And Not DtTrat.Recordset.BOF Then
    GbTrat.Carrega -4, DtTrat.Recordset("auto")
End If
