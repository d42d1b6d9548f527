object qelReport1: TqelReport
  IniFile = '\Software\Ostrel'
  PreviewOptions.Buttons = [pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, pbEdit, pbNavigator, pbExportQuick]
  PrintOptions.Printer = '预设'
  ScriptLanguage = 'PascalScript'
  ScriptText.Strings = (
    'procedure Memo2OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo2.Text := ''外协加工明细单'';'
    'end;'
    ''
    'procedure Memo3OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo3.Text := ''序'';'
    'end;'
    ''
    'procedure Memo4OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo4.Text := ''图  号'';'
    'end;'
    ''
    'procedure Memo5OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo5.Text := ''名  称'';'
    'end;'
    ''
    'procedure Memo9OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo9.Text := ''数量'';'
    'end;'
    ''
    'procedure Memo42OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo42.Text := ''单位'';'
    'end;'
    ''
    'procedure Memo8OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo8.Text := ''单价'';'
    'end;'
    ''
    'procedure Memo10OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo10.Text := ''总价'';'
    'end;'
    ''
    'procedure Memo41OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo41.Text := ''加工单位'';'
    'end;'
    ''
    'procedure Memo6OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo6.Text := ''加   工   内   容'';'
    'end;'
    ''
    'procedure Memo7OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo7.Text := ''下单日期'';'
    'end;'
    ''
    'procedure Memo32OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo32.Text := ''收货日期'';'
    'end;'
    ''
    'procedure Memo33OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo33.Text := ''一数量'';'
    'end;'
    ''
    'procedure Memo34OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo34.Text := ''一时间'';'
    'end;'
    ''
    'procedure Memo35OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo35.Text := ''二数量'';'
    'end;'
    ''
    'procedure Memo36OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo36.Text := ''二时间'';'
    'end;'
    ''
    'procedure Memo37OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo37.Text := ''三数量'';'
    'end;'
    ''
    'procedure Memo38OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo38.Text := ''三时间'';'
    'end;'
    ''
    'procedure Memo39OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo39.Text := ''剩余计'';'
    'end;'
    ''
    'procedure Memo40OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo40.Text := ''备注'';'
    'end;'
    ''
    'procedure Memo1OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo1.Text := ''第'';'
    'end;'
    ''
    'procedure Memo45OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo45.Text := ''页'';'
    'end;'
    ''
    'procedure Memo46OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo46.Text := ''共'';'
    'end;'
    ''
    'procedure Memo47OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo47.Text := ''页'';'
    'end;'
    ''
    'begin'
    ''
    'end.')
  Datasets = <
    item
      DataSetName = 'qelDBDataset1'
    end>
  object Page1: TqelReportPage
    Orientation = poLandscape
    PaperWidth = 297
    PaperHeight = 210
    PaperSize = 9
    LeftMargin = 10
    RightMargin = 10
    TopMargin = 10
    BottomMargin = 10
    object PageHeader1: TqelPageHeader
      Height = 80
      Top = 18.89765
      object Memo2: TqelMemoView
        Left = 323
        Top = 4
        Width = 400
        Height = 34
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -24
        Font.Name = '宋体'
        Font.Style = [fsUnderline]
        ParentFont = False
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo2OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo3: TqelMemoView
        Left = 0
        Top = 50
        Width = 26
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo3OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo4: TqelMemoView
        Left = 26
        Top = 50
        Width = 76
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo4OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo5: TqelMemoView
        Left = 102
        Top = 50
        Width = 72
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo5OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo9: TqelMemoView
        Left = 174
        Top = 50
        Width = 34
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo9OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo42: TqelMemoView
        Left = 208
        Top = 50
        Width = 30
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo42OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo8: TqelMemoView
        Left = 238
        Top = 50
        Width = 40
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo8OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo10: TqelMemoView
        Left = 278
        Top = 50
        Width = 50
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo10OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo41: TqelMemoView
        Left = 328
        Top = 50
        Width = 70
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo41OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo6: TqelMemoView
        Left = 398
        Top = 50
        Width = 114
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo6OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo7: TqelMemoView
        Left = 512
        Top = 50
        Width = 62
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo7OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo32: TqelMemoView
        Left = 574
        Top = 50
        Width = 62
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo32OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo33: TqelMemoView
        Left = 636
        Top = 50
        Width = 38
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo33OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo34: TqelMemoView
        Left = 674
        Top = 50
        Width = 62
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo34OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo35: TqelMemoView
        Left = 736
        Top = 50
        Width = 38
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo35OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo36: TqelMemoView
        Left = 774
        Top = 50
        Width = 62
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo36OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo37: TqelMemoView
        Left = 836
        Top = 50
        Width = 38
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo37OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo38: TqelMemoView
        Left = 874
        Top = 50
        Width = 62
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo38OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo39: TqelMemoView
        Left = 936
        Top = 50
        Width = 38
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo39OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo40: TqelMemoView
        Left = 974
        Top = 50
        Width = 72
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo40OnBeforePrint'
        Memo.Strings = (
          '')
      end
    end
    object MasterData1: TqelMasterData
      Height = 22
      Top = 130
      DataSetName = 'qelDBDataset1'
      Stretched = True
      object Memo11: TqelMemoView
        Left = 0
        Top = 0
        Width = 26
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[Line#]')
      end
      object Memo12: TqelMemoView
        Left = 26
        Top = 0
        Width = 76
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '零件图号'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo13: TqelMemoView
        Left = 102
        Top = 0
        Width = 72
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '零件名称'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo14: TqelMemoView
        Left = 174
        Top = 0
        Width = 34
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '数量'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo15: TqelMemoView
        Left = 208
        Top = 0
        Width = 30
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '单位'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo16: TqelMemoView
        Left = 238
        Top = 0
        Width = 40
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '单价'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo17: TqelMemoView
        Left = 278
        Top = 0
        Width = 50
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '总价'
        DisplayFormat.FormatStr = '%2.2f'
        DisplayFormat.Kind = fkNumeric
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo18: TqelMemoView
        Left = 328
        Top = 0
        Width = 70
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '加工单位'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo19: TqelMemoView
        Left = 398
        Top = 0
        Width = 114
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '加工内容'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo20: TqelMemoView
        Left = 512
        Top = 0
        Width = 62
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '发货日期'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo21: TqelMemoView
        Left = 574
        Top = 0
        Width = 62
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '收货日期'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo22: TqelMemoView
        Left = 636
        Top = 0
        Width = 38
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '1st到货数量'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo23: TqelMemoView
        Left = 674
        Top = 0
        Width = 62
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '1st到货时间'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo24: TqelMemoView
        Left = 736
        Top = 0
        Width = 38
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '2nd到货数量'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo25: TqelMemoView
        Left = 774
        Top = 0
        Width = 62
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '2nd到货时间'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo26: TqelMemoView
        Left = 836
        Top = 0
        Width = 38
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '3rd到货数量'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo27: TqelMemoView
        Left = 874
        Top = 0
        Width = 62
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '3rd到货时间'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo28: TqelMemoView
        Left = 936
        Top = 0
        Width = 38
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '剩余累计'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo29: TqelMemoView
        Left = 974
        Top = 0
        Width = 72
        Height = 22
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = '宋体'
        Font.Style = []
        ParentFont = False
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '备注'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
    end
    object PageFooter1: TqelPageFooter
      Height = 30
      Top = 660
      object Memo1: TqelMemoView
        Left = 902
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo1OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object SysMemo1: TqelSysMemoView
        Left = 922
        Top = 4
        Width = 32
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[PAGE#]')
      end
      object Memo45: TqelMemoView
        Left = 954
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo45OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo46: TqelMemoView
        Left = 974
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo46OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object SysMemo2: TqelSysMemoView
        Left = 994
        Top = 4
        Width = 32
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[TOTALPAGES#]')
      end
      object Memo47: TqelMemoView
        Left = 1026
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo47OnBeforePrint'
        Memo.Strings = (
          '')
      end
    end
  end
end
