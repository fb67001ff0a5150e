' Operation line: time and value per piece from setup, lot, time per piece and hourly rate.
Dim rs, lote, tempo
If GbPosto.Inserir Then
    TxtVlrHora.Text = TextPTVlr.Text
    TxtAutoPostoVal.Text = TextPTAuto.Text
    TxtPosto.Text = CtrlPosto.Codigo
    TxtTipo.Text = "PT"
    TxtNrOrc.Text = LblNr.Caption
    Set rs = DadosAdo.CarregaObjeto("Select Max(Par10) As Ultima From CadItemOrc Where Tipo = 'PT' And NrOrc = " & CLng(LblNr.Caption))
    If rs.EOF Then
        TxtOrdem.Text = 1
    ElseIf IsNull(rs("Ultima")) Then
        TxtOrdem.Text = 1
    Else
        TxtOrdem.Text = rs("Ultima") + 1
    End If
End If
If IsNumeric(TxtSetup.Text) And IsNumeric(TxtPCLote.Text) And IsNumeric(TxtVlrHora.Text) And IsNumeric(TxtTpPC.Text) Then
    lote = CDbl(TxtPCLote.Text)
    If lote = 0 Then
        lote = 1
        TxtPCLote.Text = 1
    End If
    tempo = CDbl(TxtTpPC.Text) + CDbl(TxtSetup.Text) / lote
    TxtTempoProg.Text = tempo
    TxtVlrUni.Text = FormatNumber(tempo * CDbl(TxtVlrHora.Text) / 60, 2)
End If
