' A material was chosen for the position: its panel opens a new item.
If CtrlAgre.Codigo <> "" Then
    GbAgre.Carrega -7, 0
End If
