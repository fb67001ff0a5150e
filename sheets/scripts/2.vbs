' An operation line was selected in the sheet's grid: its template panel shows that line.
' The plastics sheet runs this hook too, but types its operations in boxes of its own and has no
' panel to load: there the script leaves the form as it is.
If IsObject(GbPosto) Then
    CtrlPosto.Clear
    GbPosto.Carrega -1, DtPosto.Recordset("auto")
End If
