' A material line was selected: the panel of the line's quantity format shows it.
Dim formato, gabarito
CtrlMP.Clear
formato = DtMP.Recordset("par2")
If Not IsNumeric(formato) Then formato = 0
Select Case CDbl(formato)
    Case 1: gabarito = -3
    Case 3: gabarito = -8
    Case 4: gabarito = -12
    Case 5: gabarito = -14
    Case Else: gabarito = -2
End Select
GbMP.Carrega gabarito, DtMP.Recordset("auto")
