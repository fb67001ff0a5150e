' A workstation was chosen: the operation panel opens a new line.
If CtrlPosto.Codigo <> "" Then
    GbPosto.Carrega -1, 0
End If
