' An aggregate was chosen: its panel opens a new line.
If CtrlAgre.Codigo <> "" Then
    GbAgre.Carrega -5, 0
End If
