' A consumable was chosen: its panel opens a new line.
If CtrlIN.Codigo <> "" Then
    GBIN.Carrega -6, 0
End If
