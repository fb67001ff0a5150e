' Times of a sequence generated from an operation line: setup, time per piece and the time of one
' piece with the setup shared by the position's quantity. A position of no pieces takes the time
' per piece alone. One statement with bound values (the same text every time, so the server
' prepares it once), the share of the setup worked out with the position's quantity.
Dim preparo, unitario
preparo = Zero(Item("Par2"))
unitario = CDbl(FormatNumber(Zero(Item("Par6")), 3, -1, 0, 0))
DadosADO.ExecutaInstrucao "UPDATE CadSeq SET TempoPreparo = CAST(? AS float8), TempoUnitario = CAST(? AS float8)," & _
    " Tempo = coalesce((SELECT round(CAST(CAST(? AS float8) / CAST(p.Quant AS float8) + CAST(? AS float8) AS numeric), 3)" & _
    " FROM CadPos p WHERE p.Auto = CadSeq.Posicao AND p.Quant <> 0), CAST(? AS float8)) WHERE Auto = ?", _
    Array(preparo, unitario, preparo, unitario, unitario, CLng(Col(2)))

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
