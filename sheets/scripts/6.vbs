' A material was chosen: the panel of its quantity format opens a new line.
Dim formato, gabarito
formato = CtrlMP.Campos("Formato")
If Not IsNumeric(formato) Then formato = 0
gabarito = 0
Select Case CDbl(formato)
    Case 0, 2: gabarito = -2
    Case 1: gabarito = -3
    Case 3: gabarito = -8
    Case 4: gabarito = -12
    Case 5: gabarito = -14
End Select
If gabarito <> 0 Then
    GbMP.Carrega gabarito, 0
End If
