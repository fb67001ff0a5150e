' An outside service was chosen: its panel opens a new line.
If CtrlTrat.Codigo <> "" Then
    GbTrat.Carrega -4, 0
End If
